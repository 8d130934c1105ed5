#include "fleet/fleet_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "backup/backup_document.h"
#include "backup/private_file.h"
#include "commands/backup_command.h"
#include "commands/command_call.h"
#include "core/stop_signals.h"
#include "fleet/fleet_runner.h"
#include "fleet/progress_bar.h"
#include "host/memory_return.h"
#include "host/open_file_room.h"
#include "host/signal_watcher.h"
#include "output/print.h"

namespace wr745n::ctl {

namespace {

RouterOutcome Failure(FailureKind kind, std::string message, double seconds = 0) {
    RouterOutcome outcome;
    outcome.failure = Diagnosis{kind, std::move(message)};
    outcome.seconds = seconds;
    return outcome;
}

RouterOutcome TimedOut(double limit_seconds) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "no result within %.0f s: the router or its link is too slow or hangs; "
                  "try it alone, or raise --timeout",
                  limit_seconds);
    return Failure(FailureKind::TimedOut, text, limit_seconds);
}

// A router's row from how its turn ended; `signal_name` stopped the run.
RouterOutcome SlotOutcome(FleetSlot slot, double limit_seconds, const std::string& signal_name) {
    switch (slot.ending) {
        case Ending::Finished:
            return std::move(*slot.outcome);
        case Ending::TimedOut:
            return TimedOut(limit_seconds);
        case Ending::Interrupted:
            return Failure(FailureKind::Interrupted,
                           "its call was still running when " + signal_name +
                               " came: whether the router carried it out is unknown");
        default:
            return Failure(FailureKind::NotStarted,
                           "not contacted: " + signal_name + " came first");
    }
}

// Makes room for the open files of `calls` calls in flight; the warning to
// show when the system's hard limit is lower, else an empty text.
std::string OpenFilesWarning(size_t calls) {
    // The tool's own files, beside its calls'.
    constexpr size_t kFilesOfTheTool = 64;
    const host::OpenFileRoom room =
        host::MakeRoomForOpenFiles(kFilesOfTheTool + host::kOpenFilesPerCall * calls);
    if (room.enough()) return {};
    return "wr745nctl: warning: " + std::to_string(calls) + " jobs need up to " +
           std::to_string(room.needed) + " open files, but this system allows " +
           std::to_string(room.allowed) +
           " (ulimit -n): routers may fail as unreachable; use fewer --jobs or raise the limit\n";
}

}  // namespace

bool ProgressShown(const CliOptions& options) {
    return !options.quiet && (options.progress == ProgressMode::Always ||
                              (options.progress == ProgressMode::Auto && isatty(STDERR_FILENO)));
}

FleetRunEnd RunFleetRouters(const CliOptions& options, const FleetPlan& plan,
                            const FleetRouters& routers, FleetReport& report) {
    const size_t count = plan.entries.size();
    // Before the first call and thread: each call needs open files of its
    // own, and what a call held of a large page goes back to the system.
    const size_t in_flight = std::min(count, static_cast<size_t>(options.jobs));
    Print(stderr, OpenFilesWarning(in_flight));
    host::ReturnLargeBuffersToTheSystem();
    ProgressBar progress(count, ProgressShown(options));
    const double timeout_seconds = options.timeout_seconds.value_or(kFleetTimeoutSeconds);
    FleetRunner runner(count, options.jobs,
                       std::chrono::milliseconds(static_cast<long long>(timeout_seconds * 1000)));
    // Before the first thread: Ctrl-C stops the run but keeps its record.
    const host::SignalWatcher signals(StopSignalsFor([&runner](int) {
        // Before the routers under way are handed on: each one's backup is
        // then either in place or never will be, and no temporary file stays.
        StopPrivateFileWrites();
        runner.Stop();
    }));

    // backup: the router's file in --output-dir; empty for other commands.
    const auto backup_file = [&](size_t index) {
        return options.output_dir.empty()
                   ? std::string()
                   : BackupFileIn(options.output_dir, plan.entries[index].address);
    };
    const auto task = [&](size_t index) {
        if (!plan.changes.empty()) {
            const RouterChange& change = plan.changes[index];
            if (!change.invocation) return Failure(FailureKind::Skipped, change.skipped_because);
            return CallRouter(*change.invocation, ContextFor(routers.module, routers.logins[index],
                                                             options, change.new_secret));
        }
        CommandContext context =
            ContextFor(routers.module, routers.logins[index], options, routers.new_secret);
        context.output_file = backup_file(index);
        if (!context.output_file.empty()) {
            // Before the router is contacted: a name too long for the
            // directory, or a device at the path, would fail only after it.
            std::string problem = PrivateFileProblem(context.output_file);
            if (!problem.empty()) return Failure(FailureKind::OperationFailed, std::move(problem));
        }
        return CallRouter(plan.invocation, context);
    };

    const auto start = std::chrono::steady_clock::now();
    runner.Run(
        task, [&](size_t, bool failed) { progress.Count(failed); },
        [&](size_t index, FleetSlot slot) {
            const std::string& address = plan.entries[index].address;
            // A backup renamed into place before its call was given up or
            // stopped is done; one that was not never will be.
            const std::string file = backup_file(index);
            const bool in_place =
                (slot.ending == Ending::Interrupted || slot.ending == Ending::TimedOut) &&
                !file.empty() && SettlePrivateFile(file);
            report.Add({address, in_place ? RouterOutcome{BackupWritten(address, file), {}, 0}
                                          : SlotOutcome(std::move(slot), timeout_seconds,
                                                        host::SignalName(signals.first_stop()))});
        },
        [&] {
            report.Flush();
            progress.Draw();
        });
    progress.Finish();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            signals.first_stop(), runner.HasAbandonedTasks()};
}

}  // namespace wr745n::ctl
