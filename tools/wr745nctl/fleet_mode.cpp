#include "fleet_mode.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>

#include "exit_status.h"
#include "fleet_output.h"
#include "fleet_row_writer.h"
#include "fleet_runner.h"
#include "inventory.h"
#include "login_input.h"
#include "progress_bar.h"
#include "read_back_note.h"
#include "router_call.h"
#include "secret_sources.h"
#include "stop_signals.h"
#include "visible_text.h"

namespace wr745nctl {

namespace {

using Clock = std::chrono::steady_clock;

void Print(FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Every router's login, with the password files read once each.
std::vector<RouterLogin> Logins(const CliOptions& options,
                                const std::vector<InventoryEntry>& entries) {
    bool needs_shared = false;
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
                    throw UsageError(
                        InventoryLine(options.inventory, entry.line) + ": " + error.text, "fleet");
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
    const auto words = std::span<const std::string>(options.words).subspan(1);
    if (words.empty()) throw UsageError("fleet mode needs a command", "fleet");
    const Invocation invocation = ParseInvocation(words, options);
    const std::string command(invocation.command->name);
    if (options.inventory.empty()) throw UsageError("fleet mode needs --inventory FILE", "fleet");
    if (invocation.command->changes_router && !options.yes && !options.dry_run) {
        throw UsageError(command + " changes every router of the inventory: add --yes to go on",
                         "fleet");
    }
    const std::vector<InventoryEntry> entries = ReadInventory(options.inventory);
    // A router named twice would be read twice or, worse, changed or rebooted
    // twice: every command refuses such an inventory.
    RefuseRepeatedAddresses(options.inventory, entries);

    Module module;
    std::string load_error;
    if (!LoadModule(options.module_path, &module, &load_error)) {
        Print(stderr, "wr745nctl: " + VisibleText(load_error) + "\n");
        return kExitModule;
    }
    const std::vector<RouterLogin> logins = Logins(options, entries);
    const std::string new_secret = ObtainNewSecret(options, invocation);
    Print(stderr, ReadBackNote(invocation, new_secret));

    const bool progress_shown =
        !options.quiet && (options.progress == ProgressMode::Always ||
                           (options.progress == ProgressMode::Auto && isatty(STDERR_FILENO)));
    ProgressBar progress(entries.size(), progress_shown);
    const double timeout_seconds = options.timeout_seconds.value_or(kFleetTimeoutSeconds);
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(timeout_seconds * 1000));
    FleetRunner runner(entries.size(), options.jobs, timeout);
    // Before the first thread: Ctrl-C stops the run but keeps its record.
    const StopSignals signals([&runner](int) { runner.Stop(); });

    const auto task = [&module, &logins, &invocation, &new_secret, &options](size_t index) {
        return CallRouter(invocation, ContextFor(module, logins[index], options, new_secret));
    };

    // Each row goes out as soon as every earlier router is done, and only
    // the tally of the summary stays behind.
    FleetTally tally;
    const auto to_stdout = [&](const std::string& text) {
        if (progress_shown) std::fputs("\r\x1b[K", stderr);
        Print(stdout, text);
    };
    FleetRowWriter rows(options.format == OutputFormat::Csv ? FleetRowWriter::Style::Csv
                                                            : FleetRowWriter::Style::Table,
                        to_stdout);
    const auto start = Clock::now();
    runner.Run(
        task, [&](size_t, bool failed) { progress.Count(failed); },
        [&](size_t index, FleetSlot slot) {
            FleetRow row{entries[index].address,
                         SlotOutcome(std::move(slot), timeout_seconds, signals)};
            tally.Add(row);
            if (options.format == OutputFormat::Json) {
                to_stdout(FleetJsonLine(command, row));
            } else {
                rows.Add(std::move(row));
            }
        },
        [&] { progress.Draw(); });
    progress.Finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int stop_signal = signals.first();
    const std::string stopped_by = stop_signal != 0 ? StopSignalName(stop_signal) : "";

    switch (options.format) {
        case OutputFormat::Json:
            Print(stdout, FleetJsonSummary(command, tally, seconds, stopped_by));
            break;
        case OutputFormat::Csv:
            rows.Finish();
            if (!options.quiet) Print(stderr, FleetSummaryText(tally, seconds, stopped_by));
            break;
        case OutputFormat::Text:
            rows.Finish();
            std::fputc('\n', stdout);
            Print(stdout, FleetSummaryText(tally, seconds, stopped_by));
            break;
    }
    const bool all_ok = tally.ok == tally.routers;
    const int status = stop_signal != 0 ? kExitSignalBase + stop_signal
                       : all_ok         ? kExitSuccess
                                        : kExitOperationFailed;
    if (runner.HasAbandonedTasks()) {
        // A given-up or interrupted call is still inside the module and uses
        // this function's data; end the process here rather than unwind
        // under it.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace wr745nctl
