/*
 * Runs one command on the routers of an inventory and reports a row for each, then a summary and
 * an exit status. RunFleet refuses misuse first, then reads the inventory and any per-router
 * values, cuts both down to its shard, loads the module and gathers the passwords; only then does
 * the runner start calls. From the shard on, entries, changes and logins share one index per
 * router, which the runner hands to the task and to the row callback. Slots that did not finish
 * are turned into failure outcomes, so they get rows too.
 */
#include "fleet_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>

#include "backup_document.h"
#include "csv_file.h"
#include "exit_status.h"
#include "fleet_output.h"
#include "fleet_row_writer.h"
#include "fleet_runner.h"
#include "fleet_shard.h"
#include "inventory.h"
#include "login_input.h"
#include "open_file_room.h"
#include "progress_bar.h"
#include "read_back_note.h"
#include "router_call.h"
#include "router_values.h"
#include "secret_sources.h"
#include "stop_signals.h"
#include "visible_text.h"

namespace wr745nctl {

namespace {

using Clock = std::chrono::steady_clock;

// Writes by length, so percent signs in the text are harmless, and flushes at once so that
// messages on the two streams keep their order.
void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Every router's login, with the password files read once each.
std::vector<RouterLogin> Logins(const CliOptions& options,
                                const std::vector<InventoryEntry>& entries) {
    bool needs_shared = false;
    // One entry without a password file is enough to need the shared password; when every entry
    // names a file, it is not asked for.
    for (const auto& entry : entries) needs_shared = needs_shared || entry.password_file.empty();
    const std::string shared =
        needs_shared ? ObtainAdminPassword(options, "the routers without a password file")
                     : std::string();
    std::map<std::string, std::string> files;
    std::vector<RouterLogin> logins;
    for (const auto& entry : entries) {
        RouterLogin login{entry.address, entry.user.empty() ? options.user : entry.user, shared};
        if (!entry.password_file.empty()) {
            auto found = files.find(entry.password_file);
            if (found == files.end()) {
                try {
                    found = files.emplace(entry.password_file, ReadSecretFile(entry.password_file))
                                .first;
                } catch (const UsageError& error) {
                    // The line named is that of the first entry to use the file, since the first
                    // failure ends the loop.
                    throw UsageError(CsvFileLine(options.inventory, entry.line) + ": " + error.text,
                                     "fleet");
                }
            }
            login.password = found->second;
        }
        logins.push_back(std::move(login));
    }
    return logins;
}

RouterOutcome TimedOut(double limit_seconds) {
    RouterOutcome outcome;
    char text[160];
    std::snprintf(text, sizeof text,
                  "no result within %.0f s: the router or its link is too slow or hangs; "
                  "try it alone, or raise --timeout",
                  limit_seconds);
    outcome.failure = Diagnosis{FailureKind::TimedOut, text};
    // The call gave no outcome that could carry its own duration, so the row shows the full limit.
    outcome.seconds = limit_seconds;
    return outcome;
}

// A router of a run stopped by `signal_name`.
RouterOutcome Unfinished(Ending ending, const std::string& signal_name) {
    RouterOutcome outcome;
    if (ending == Ending::Interrupted) {
        outcome.failure = Diagnosis{FailureKind::Interrupted,
                                    "its call was still running when " + signal_name +
                                        " came: whether the router carried it out is unknown"};
    } else {
        outcome.failure =
            Diagnosis{FailureKind::NotStarted, "not contacted: " + signal_name + " came first"};
    }
    return outcome;
}

// Restore writes one backup to one router; a fleet's backups go one file
// per router into --output-dir, which is made readable by its owner only
// when it does not exist.
void RefuseBackupOrRestoreMisuse(const CliOptions& options, const Invocation& invocation) {
    const CommandId id = invocation.command->id;
    if (id == CommandId::Restore) {
        throw UsageError("restore writes one backup to one router: wr745nctl ADDRESS restore FILE",
                         "fleet");
    }
    if (!options.output_file.empty()) {
        throw UsageError("fleet mode writes one backup per router: --output-dir DIR", "fleet");
    }
    if (id != CommandId::Backup) return;
    if (options.output_dir.empty()) {
        throw UsageError("fleet backup needs --output-dir DIR: one file per router", "fleet");
    }
    std::error_code error;
    // True only when the directory was made just now, so an existing one keeps its permissions.
    // Only the last path component is created; a missing parent makes this fail.
    if (std::filesystem::create_directory(options.output_dir, error)) {
        std::filesystem::permissions(options.output_dir, std::filesystem::perms::owner_all, error);
    }
    // This test decides for every case above: it accepts a directory that was already there and
    // refuses a plain file of that name or a failed creation.
    if (!std::filesystem::is_directory(options.output_dir, error)) {
        throw UsageError(
            "--output-dir " + options.output_dir + " is no directory this tool can make", "fleet");
    }
}

RouterOutcome Skipped(const std::string& why) {
    RouterOutcome outcome;
    outcome.failure = Diagnosis{FailureKind::Skipped, why};
    return outcome;
}

// Only a Finished slot has its outcome read, so the runner must have filled it for that ending.
// The default covers the endings left by a stopped run, whose text needs the first signal's name.
RouterOutcome SlotOutcome(FleetSlot slot, double limit_seconds, const StopSignals& signals) {
    switch (slot.ending) {
        case Ending::Finished:
            return std::move(*slot.outcome);
        case Ending::TimedOut:
            return TimedOut(limit_seconds);
        default:
            return Unfinished(slot.ending, StopSignalName(signals.first()));
    }
}

}  // namespace

int RunFleet(const CliOptions& options) {
    // Drops the first word and keeps the command with its arguments. options.words must hold at
    // least one word, as subspan(1) of an empty span is undefined.
    const auto words = std::span<const std::string>(options.words).subspan(1);
    if (words.empty()) throw UsageError("fleet mode needs a command", "fleet");
    const Invocation invocation = ParseInvocation(words, options);
    const std::string command(invocation.command->name);
    if (options.inventory.empty()) throw UsageError("fleet mode needs --inventory FILE", "fleet");
    // A dry run needs no --yes, and neither does a command that does not change the router.
    if (invocation.command->ChangesRouter() && !options.yes && !options.dry_run) {
        throw UsageError(command + " changes every router of the inventory: add --yes to go on",
                         "fleet");
    }
    RefuseBackupOrRestoreMisuse(options, invocation);
    std::vector<InventoryEntry> entries = ReadInventory(options.inventory);
    // A router named twice would be read twice or, worse, changed or rebooted
    // twice: every command refuses such an inventory. The whole inventory is
    // checked, so that every shard of it refuses it alike.
    RefuseRepeatedAddresses(options.inventory, entries);
    // --values: every router's own invocation and secret, all checked before
    // any router is contacted, against the whole inventory like the repeats.
    std::vector<RouterChange> changes =
        options.values_file.empty() ? std::vector<RouterChange>()
                                    : ChangesFromValues(ReadValuesFile(options.values_file),
                                                        invocation, entries, options.inventory);
    // Entries and changes are filtered in one loop so that equal indexes still mean the same
    // router. With --values, changes can end up empty only if entries does too, so the task's test
    // for an empty list cannot send the shared command in place of a router's own.
    if (options.shard.count > 1) {
        std::vector<InventoryEntry> in_shard;
        std::vector<RouterChange> changes_in_shard;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (ShardOf(entries[i].address, options.shard.count) != options.shard.index) continue;
            in_shard.push_back(std::move(entries[i]));
            if (!changes.empty()) changes_in_shard.push_back(std::move(changes[i]));
        }
        entries = std::move(in_shard);
        changes = std::move(changes_in_shard);
    }

    Module module;
    std::string load_error;
    // Loading comes before the passwords, so a module that cannot be loaded ends the run before
    // any is asked for or read.
    if (!LoadModule(options.module_path, &module, &load_error)) {
        Print(stderr, "wr745nctl: " + VisibleText(load_error) + "\n");
        return kExitModule;
    }
    // Taken after the shard is cut, so only password files named by this shard's routers are read.
    const std::vector<RouterLogin> logins = Logins(options, entries);
    const std::string new_secret = ObtainNewSecret(options, invocation);
    Print(stderr, ReadBackNote(invocation, new_secret));
    for (size_t i = 0; i < changes.size(); ++i) {
        if (!changes[i].invocation) continue;
        Print(stderr,
              ReadBackNote(*changes[i].invocation, changes[i].new_secret, entries[i].address));
    }

    // --quiet wins even over a progress mode of Always; Auto shows the bar only when standard
    // error is a terminal.
    const bool progress_shown =
        !options.quiet && (options.progress == ProgressMode::Always ||
                           (options.progress == ProgressMode::Auto && isatty(STDERR_FILENO)));
    // Before the first call: each needs open files of its own.
    const size_t in_flight = std::min(entries.size(), static_cast<size_t>(options.jobs));
    Print(stderr, MakeRoomForOpenFiles(static_cast<int>(in_flight)));
    ProgressBar progress(entries.size(), progress_shown);
    const double timeout_seconds = options.timeout_seconds.value_or(kFleetTimeoutSeconds);
    // The product is taken before the cast, so fractions of a second count: 2.5 s becomes 2500 ms.
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(timeout_seconds * 1000));
    // Must be declared before the signal handling below, which holds a reference to it: locals are
    // destroyed in reverse order, so the handler is gone before the runner is.
    FleetRunner runner(entries.size(), options.jobs, timeout);
    // Before the first thread: Ctrl-C stops the run but keeps its record.
    const StopSignals signals([&runner](int) { runner.Stop(); });

    // Calls for several routers may overlap, so the task only reads what it captures, and nothing
    // may resize or reorder entries, changes or logins while the runner works.
    const auto task = [&](size_t index) {
        if (!changes.empty()) {
            const RouterChange& change = changes[index];
            // A skipped router still passes through the runner, so it is counted and gets its row
            // in the inventory's order, but no call is made for it.
            if (!change.invocation) return Skipped(change.skipped_because);
            return CallRouter(*change.invocation,
                              ContextFor(module, logins[index], options, change.new_secret));
        }
        CommandContext context = ContextFor(module, logins[index], options, new_secret);
        if (!options.output_dir.empty()) {
            // The path is made from the router's address, giving each router a file of its own to
            // write.
            context.output_file = BackupFileIn(options.output_dir, entries[index].address);
        }
        return CallRouter(invocation, context);
    };

    // Each row goes out as soon as every earlier router is done, and only
    // the tally of the summary stays behind.
    FleetTally tally;
    // Rows go out a batch at a time, flushed by the tick that follows it.
    const auto to_stdout = [&](const std::string& text) {
        // Clears the progress line first, or the row would be printed onto its remains on a
        // terminal. The bar comes back with a later Draw.
        if (progress_shown) std::fputs("\r\x1b[K", stderr);
        std::fwrite(text.data(), 1, text.size(), stdout);
    };
    // For Json this writer is built but gets no rows: each router's line goes straight to
    // to_stdout.
    FleetRowWriter rows(options.format == OutputFormat::Csv ? FleetRowWriter::Style::Csv
                                                            : FleetRowWriter::Style::Table,
                        to_stdout);
    const auto start = Clock::now();
    runner.Run(
        task, [&](size_t, bool failed) { progress.Count(failed); },
        [&](size_t index, FleetSlot slot) {
            FleetRow row{entries[index].address,
                         SlotOutcome(std::move(slot), timeout_seconds, signals)};
            // The tally has to read the row before rows.Add takes its contents by move.
            tally.Add(row);
            if (options.format == OutputFormat::Json) {
                to_stdout(FleetJsonLine(command, row));
            } else {
                rows.Add(std::move(row));
            }
        },
        [&] {
            std::fflush(stdout);
            progress.Draw();
        });
    progress.Finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Read once after the run, so that the summary and the exit status speak of the same signal.
    const int stop_signal = signals.first();
    const std::string stopped_by = stop_signal != 0 ? StopSignalName(stop_signal) : "";
    const std::string shard = options.shard.count > 1 ? std::to_string(options.shard.index) + "/" +
                                                            std::to_string(options.shard.count)
                                                      : "";

    switch (options.format) {
        case OutputFormat::Json:
            Print(stdout, FleetJsonSummary(command, tally, seconds, stopped_by, shard));
            break;
        case OutputFormat::Csv:
            rows.Finish();
            // The summary goes to standard error here, keeping standard output pure CSV for
            // whatever reads it. rows.Finish comes first in both row formats, so the last rows
            // precede the summary.
            if (!options.quiet) Print(stderr, FleetSummaryText(tally, seconds, stopped_by, shard));
            break;
        case OutputFormat::Text:
            rows.Finish();
            std::fputc('\n', stdout);
            Print(stdout, FleetSummaryText(tally, seconds, stopped_by, shard));
            break;
    }
    // Skipped routers do not count as failures: 7 ok and 3 skipped out of 10 still give success. A
    // stop signal overrides this, even if every router had finished, and sets the status to
    // kExitSignalBase plus its number.
    const bool all_ok = tally.ok + tally.skipped == tally.routers;
    const int status = stop_signal != 0 ? kExitSignalBase + stop_signal
                       : all_ok         ? kExitSuccess
                                        : kExitOperationFailed;
    if (runner.HasAbandonedTasks()) {
        // A given-up or interrupted call is still inside the module and uses
        // this function's data; end the process here rather than unwind
        // under it.
        std::fflush(nullptr);
        // _Exit runs no destructors or atexit handlers and may leave stdio buffers unwritten,
        // hence the flush of all streams just before.
        std::_Exit(status);
    }
    return status;
}

}  // namespace wr745nctl
