// A command of the tool: its entry in the command table with every trait
// the rest of the tool asks about, the invocation its words make, the
// context it runs in against one router, and its result.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/value_column.h"
#include "core/host_library.h"
#include "core/wireless_key.h"
#include "output/report.h"

namespace wr745n::ctl {

struct Invocation;
struct CommandContext;
struct CommandResult;
struct ChangeDescription;
struct RouterSettings;

// The new secret a command sends to the router.
enum class NewSecret { None, WirelessKey, PppoePassword };

// The record of a command that makes change after change, kept as it goes,
// so that a stop signal can end the command before its next change while
// the change under way, which cannot be cancelled, still runs.
class ChangeLog {
public:
    ChangeLog() = default;
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;
    virtual ~ChangeLog() = default;
    // From another thread: no further change begins. The command's result
    // as the record stands, its diagnosis saying what stopped it.
    virtual CommandResult Stop(const std::string& signal_name) = 0;
};

// Checks a command's arguments and writes what they say into the invocation.
using ArgumentReader = void (*)(std::span<const std::string> arguments, Invocation& invocation);
// Runs a command against one router through the module.
using CommandHandler = CommandResult (*)(const Invocation& invocation,
                                         const CommandContext& context);
// What a changing command would send to one router, found out with the
// reads the change itself makes (--dry-run).
using ChangeDescriber = ChangeDescription (*)(const Invocation& invocation,
                                              const CommandContext& context);
// A fresh record for one run of a command that keeps a ChangeLog.
using ChangeLogMaker = std::shared_ptr<ChangeLog> (*)();

struct CommandDef {
    std::string_view name;             // the command words, e.g. "wifi name"
    std::string_view usage;            // e.g. "wifi name NAME"
    std::string_view summary;          // one line for the command list
    std::string_view details;          // the rest of its help, examples included
    size_t argument_count = 0;         // words after the command words
    ArgumentReader prepare = nullptr;  // null for a command without arguments or secrets
    CommandHandler run = nullptr;
    ChangeDescriber describe = nullptr;  // null for a command that changes nothing

    // The router text its argument is, for messages about it ("network
    // name"); empty for a command that takes none.
    std::string_view text_name = {};
    // Asked on a terminal before the command goes on (--yes otherwise),
    // "{}" standing for the address; empty for a command that does not ask.
    std::string_view question = {};
    std::string_view typed_answer = {};  // the word that must be typed; empty: y or n
    // The question is asked once the command has read the router, with what
    // it found (CommandContext::confirm); on no terminal, --yes is needed
    // before the router is contacted all the same.
    bool asks_after_reading = false;
    // The command makes the router restart, and --wait [SECONDS] says how
    // long it may take to answer again: the tool waits for it once the
    // command has gone through, or, for a command with a change log, after
    // each of its changes.
    bool takes_wait = false;
    // --output FILE, or --output-dir DIR in fleet mode: the command's
    // document, which holds secrets, goes to a private file.
    bool writes_file = false;
    // Why fleet mode does not run it, with the command line that does; empty
    // for a command that runs on every router of an inventory.
    std::string_view not_in_fleet = {};
    // What --values gives each router, the first column being the argument
    // or the file of the new secret; empty for a command that takes no
    // values.
    std::span<const ValueColumn> value_columns = {};
    // Set for a command that makes change after change and may be stopped
    // between them; --timeout does not apply to it.
    ChangeLogMaker change_log = nullptr;

    // A command changes the router exactly when a dry run can describe it.
    bool ChangesRouter() const { return describe != nullptr; }
    bool AsksFirst() const { return !question.empty(); }
    // Restarts the router once, when it has gone through: --wait waits for
    // that restart after the command's own work.
    bool RestartsOnce() const { return takes_wait && change_log == nullptr; }
};

// A command with its arguments checked and converted for the router.
struct Invocation {
    const CommandDef* command = nullptr;
    int number = 0;          // channel, security mode, connection type
    std::string text;        // network name or PPPoE account, GBK for the router
    std::string shown_text;  // the same as typed, for messages
    NewSecret new_secret = NewSecret::None;
    // The kind of key the new key must be; none for `wifi key`, whose key
    // must fit the mode the router has.
    std::optional<KeyKind> key_kind;
    std::optional<double> wait_seconds;            // --wait: how long the router may take
    std::shared_ptr<const RouterSettings> backup;  // restore: the backup file's settings
};

struct CommandContext {
    const Module& module;
    RouterLogin login;
    bool show_secrets = false;
    std::string new_secret;  // GBK bytes, for commands that set one
    bool dry_run = false;    // describe the change instead of making it
    // Tells the operator what a long wait is for (reboot --wait); null: silent.
    std::function<void(const std::string& line)> note;
    std::string output_file;  // backup: the file the document goes to; empty: standard output
    // Where a command with a change log keeps its record, for the thread
    // that watches for signals; null: a record of its own.
    ChangeLog* change_log = nullptr;
    // For a command that asks after reading: asks the command's question on
    // the terminal with `details` after it; true to go on. Null when --yes
    // (or a dry run) answered it before.
    std::function<bool(const std::string& details)> confirm = nullptr;
};

struct CommandResult {
    bool ok = false;
    Report report;
    std::string failed_step;  // what could not be done, e.g. "reading the network name"
    std::string hint;         // the reason, when the command could tell it itself
    // What went wrong, when the command knows it whole: the router is not
    // asked again.
    std::optional<Diagnosis> diagnosis;
    double seconds = 0;  // how long the command took
    // Printed as it is instead of the report: a backup to standard output.
    std::string document;
};

// A failed export ends the command at `step`.
inline CommandResult Failed(CommandResult result, std::string step, std::string hint = {}) {
    result.ok = false;
    result.failed_step = std::move(step);
    result.hint = std::move(hint);
    return result;
}

inline CommandResult Done(CommandResult result, std::string sentence = {}) {
    result.ok = true;
    result.report.done = std::move(sentence);
    return result;
}

}  // namespace wr745n::ctl
