// Every command the tool knows, what it needs, and how its words are read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr745nctl {

enum class CommandId {
    Detect,
    Info,
    InfoFirmware,
    InfoHardware,
    Wifi,
    WifiOn,
    WifiOff,
    WifiName,
    WifiChannel,
    WifiSecurity,
    WifiKey,
    Wan,
    WanType,
    WanAccount,
    Hosts,
    Log,
    Reboot,
    FactoryReset,
};

// The new secret a command sends to the router.
enum class NewSecret { None, WirelessKey, PppoePassword };

struct CliOptions;
struct Invocation;
struct CommandContext;
struct CommandResult;
struct ChangeDescription;

// Checks a command's arguments and writes what they say into the invocation.
using ArgumentReader = void (*)(std::span<const std::string> arguments, Invocation& invocation);
// Runs a command against one router through the module.
using CommandHandler = CommandResult (*)(const Invocation& invocation,
                                         const CommandContext& context);
// What a changing command would send to one router, found out with the
// reads the change itself makes (--dry-run).
using ChangeDescriber = ChangeDescription (*)(const Invocation& invocation,
                                              const CommandContext& context);

struct CommandDef {
    CommandId id;
    std::string_view name;     // the command words, e.g. "wifi name"
    std::string_view usage;    // e.g. "wifi name NAME"
    std::string_view summary;  // one line for the command list
    std::string_view details;  // the rest of its help, examples included
    size_t argument_count;     // words after the command words
    bool changes_router;
    bool asks_confirmation;  // on a terminal; --yes otherwise
    ArgumentReader prepare;  // null for a command without arguments or secrets
    CommandHandler run;
    ChangeDescriber describe;  // null for a command that changes nothing
};

std::span<const CommandDef> AllCommands();

// The command whose words start `words`, longest match first, or null.
const CommandDef* FindCommand(std::span<const std::string> words);

// A command with its arguments checked and converted for the router.
struct Invocation {
    const CommandDef* command = nullptr;
    int number = 0;          // channel, security mode, connection type
    std::string text;        // network name or PPPoE account, GBK for the router
    std::string shown_text;  // the same as typed, for messages
    NewSecret new_secret = NewSecret::None;
    std::optional<double> wait_seconds;  // reboot --wait: how long the router may take
};

// Reads the command words and arguments (without the address), and the
// options that only some commands take (--dry-run, --wait). Throws
// UsageError naming the command when they do not fit.
Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options);

}  // namespace wr745nctl
