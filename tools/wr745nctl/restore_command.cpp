// restore FILE and its dry run.
#include "restore_command.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

#include "change_description.h"
#include "host_library.h"
#include "report_output.h"
#include "restore_record.h"
#include "router_call.h"
#include "stop_signals.h"

namespace wr745nctl {

namespace {

// Compares the backup with the router's present values and gives one row per setting, in the order
// Carry later follows. Nothing is sent here, so the dry run and the real restore share the same
// plan.
std::vector<RestoreRow> PlanRows(const RouterSettings& file, const RouterSettings& now) {
    std::vector<RestoreRow> rows;
    bool account_changes = false;
    for (const Setting setting : RestoreOrder(file)) {
        RestoreRow row{setting,
                       ShownSetting(setting, file),
                       ShownSetting(setting, now),
                       RowState::WouldApply,
                       {}};
        const std::string why = WhyNotRestorable(setting, file);
        // Setting the PPPoE account makes the connection PPPoE: the type is
        // looked at again after it.
        const bool retype = setting == Setting::WanType && account_changes && why.empty();
        // Equality is tested before the reason, so a value that could not be written but already
        // matches counts as Unchanged. With retype set, even an equal connection type stays
        // WouldApply, because the account written before it may change that type.
        if (SameSetting(setting, file, now) && !retype) {
            row.state = RowState::Unchanged;
        } else if (!why.empty()) {
            row.state = RowState::NotRestorable;
            row.detail = why;
        } else if (retype) {
            row.detail = "setting the PPPoE account makes the connection PPPoE: checked after it";
        }
        // Works only because both orders of RestoreOrder put Account ahead of WanType. An account
        // that is unchanged or not restorable leaves the type to the plain comparison.
        if (setting == Setting::Account) account_changes = row.state == RowState::WouldApply;
        rows.push_back(std::move(row));
    }
    return rows;
}

// After a change that restarts the router: empty once it answers again.
std::string AwaitRestart(const CommandContext& c, double limit) {
    const std::string within = SecondsText(limit) + " s";
    // The limit is a double in seconds, which a steady_clock time point takes only after an
    // explicit cast to its own ticks.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    switch (WaitUntilAnswering(c.login, deadline).end) {
        case WaitEnd::AnsweredAgain:
            return {};
        case WaitEnd::KeptAnswering:
            return "the router took the change but kept answering for " + within +
                   ": it has not restarted, so the value was not read back";
        case WaitEnd::NotBack:
            break;
    }
    return "the router went down for its restart and has not answered again within " + within +
           " (--wait SECONDS gives it longer)";
}

// Goes through the planned rows in order; stops at the first failure.
void Carry(const RouterSettings& file, RouterSettings now, const CommandContext& c,
           double wait_seconds, RestoreRecord& record) {
    // A copy of the plan, taken once: Finish updates the record, while this loop keeps deciding by
    // the planned states. The index i names the same row in both.
    const std::vector<RestoreRow> rows = record.Rows();
    bool changed_before = false;
    bool failed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state != RowState::WouldApply) continue;
        const Setting setting = rows[i].setting;
        const std::string label = SettingLabel(setting);
        // The walk goes on after a failure only to give the remaining planned rows a final state;
        // nothing more is sent.
        if (failed) {
            record.Finish(i, RowState::NotAttempted, "not attempted: an earlier change failed");
            continue;
        }
        // Before the first change the values in now are still those the plan compared, so no fresh
        // read is made. Afterwards each setting is read again: when the account write has made the
        // connection PPPoE and the backup says PPPoE too, the type row ends as Unchanged without
        // another restart.
        if (changed_before) {
            // An earlier change may have changed this one too.
            const std::string step = ReadSetting(setting, c, &now);
            if (!step.empty()) {
                record.Finish(i, RowState::Failed, step + " failed");
                failed = true;
                continue;
            }
            if (SameSetting(setting, file, now)) {
                record.Finish(i, RowState::Unchanged,
                              "the router holds it after the changes above");
                continue;
            }
        }
        // This does not count as a failure, so later rows are still tried. It happens when both
        // backup and router have the network off and the names differ: the name is skipped, yet
        // security and the WAN settings go on.
        if ((setting == Setting::Name || setting == Setting::Channel) && !now.enabled) {
            record.Finish(i, RowState::NotAttempted,
                          "the wireless network is off, and the router takes a name or channel "
                          "only while it is on");
            continue;
        }
        // Begin comes right before the send, so a stop can tell a change under way from one not
        // started. When it returns false the walk ends at once and leaves the remaining rows as
        // they are.
        if (!record.Begin(i)) return;
        if (c.note) c.note("restoring " + label + " on " + c.login.address);
        if (ApplySetting(setting, c, file) != 0) {
            // The exports that restart the router do so after a failure
            // too: asking it now would only find it restarting.
            record.Finish(i, RowState::Failed,
                          SettingReboots(setting)
                              ? "sending it failed: the router refused it or could not be "
                                "reached (and restarts all the same)"
                              : DiagnoseFailure(c.login, 0, "setting " + label, {}).message);
            failed = true;
            continue;
        }
        changed_before = true;
        // The wait has to come before the read-back, which would otherwise meet a router that is
        // going down.
        if (SettingReboots(setting)) {
            const std::string why = AwaitRestart(c, wait_seconds);
            if (!why.empty()) {
                record.Finish(i, RowState::Failed, why);
                failed = true;
                continue;
            }
        }
        // A result of 0 from the export is not enough for Applied: the value is read into now and
        // compared with the backup. The same read keeps now.enabled current for the name and
        // channel check above.
        const std::string step = ReadSetting(setting, c, &now);
        if (!step.empty()) {
            record.Finish(i, RowState::Failed, "sent, but " + step + " back failed");
            failed = true;
        } else if (!SameSetting(setting, file, now)) {
            record.Finish(i, RowState::Failed,
                          "sent, but it reads back as " + ShownSetting(setting, now));
            failed = true;
        } else {
            record.Finish(i, RowState::Applied, "read back as in the file");
        }
    }
}

// Turns the rows into the command's result, with the table kept in the report on failure too,
// since it shows how far the restore got.
CommandResult RestoreResult(const std::vector<RestoreRow>& rows) {
    CommandResult result;
    result.report.table = RestoreTable(rows);
    result.report.shown_on_failure = true;
    if (AllRestored(rows)) return Done(std::move(result), "every setting is as in the backup");
    size_t left = 0;
    for (const auto& row : rows) {
        // Counts every row that is neither Unchanged nor Applied. With seven rows, one
        // NotRestorable and six Unchanged, the message says 1 of 7.
        left += row.state != RowState::Unchanged && row.state != RowState::Applied ? 1 : 0;
    }
    result.diagnosis = Diagnosis{FailureKind::OperationFailed,
                                 std::to_string(left) + " of " + std::to_string(rows.size()) +
                                     " settings are not as in the backup: see the table for each"};
    return Failed(std::move(result), "restoring the backup");
}

}  // namespace

// Reads all settings first and gives up before planning if any step fails, so no change is sent on
// the basis of a partial picture. The invocation must carry a backup, which is dereferenced
// unchecked.
CommandResult RunRestore(const Invocation& invocation, const CommandContext& c) {
    RouterSettings now;
    const std::string step = ReadRouterSettings(c, &now);
    if (!step.empty()) return Failed({}, step);
    RestoreRecord local;
    // A caller that watches for signals passes its own record and can look at it from another
    // thread; otherwise a local one serves for this call.
    RestoreRecord& record = c.restore_record != nullptr ? *c.restore_record : local;
    record.Plan(PlanRows(*invocation.backup, now));
    Carry(*invocation.backup, now, c, invocation.wait_seconds.value_or(kRebootWaitSeconds), record);
    return RestoreResult(record.Rows());
}

// The dry run: it reads the router and plans as RunRestore does, but stops at the table. A failed
// read returns early with the step's name and no table.
ChangeDescription DescribeRestore(const Invocation& invocation, const CommandContext& c) {
    ChangeDescription change{
        "the settings marked would-apply, one after another", {}, false, {}, {}};
    RouterSettings now;
    change.failed_step = ReadRouterSettings(c, &now);
    if (!change.failed_step.empty()) return change;
    const std::vector<RestoreRow> rows = PlanRows(*invocation.backup, now);
    for (const auto& row : rows) {
        // One planned row that restarts the router is enough. The forecast may be too high, as a
        // retyped connection can turn out to need no write.
        change.reboots =
            change.reboots || (row.state == RowState::WouldApply && SettingReboots(row.setting));
    }
    change.table = RestoreTable(rows);
    return change;
}

// Runs the restore on a worker and waits for its outcome or a stop signal, whichever comes first.
// A finished worker is joined; after a signal it is detached, and the result is built from the
// record alone.
WatchedRestore RestoreWatchingSignals(const Invocation& invocation, const CommandContext& context) {
    // Shared with the restore's thread, which may outlive this call.
    struct Shared {
        RestoreRecord record;
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<RouterOutcome> outcome;
        int stop_signal = 0;
    };
    const auto shared = std::make_shared<Shared>();
    // The signal watch is set up before the worker starts, so a signal during the first router
    // call is already noticed.
    const StopSignals signals([shared](int signal_number) {
        const std::lock_guard lock(shared->mutex);
        shared->stop_signal = signal_number;
        shared->changed.notify_all();
    });
    CommandContext watched = context;
    // The pointer stays valid in a detached worker, because its lambda holds a share of the object
    // that contains the record.
    watched.restore_record = &shared->record;
    std::thread worker([shared, invocation, watched] {
        RouterOutcome outcome = CallRouter(invocation, watched);
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(outcome);
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    // Both conditions are checked under the mutex, so an outcome or signal that arrives before the
    // wait begins is not missed.
    shared->changed.wait(lock, [&] { return shared->outcome || shared->stop_signal != 0; });
    // The outcome is looked at first: if a signal came as well, the finished restore is reported
    // and stop_signal stays 0.
    if (shared->outcome) {
        WatchedRestore done{std::move(*shared->outcome), 0, false};
        lock.unlock();
        worker.join();
        return done;
    }
    const int signal_number = shared->stop_signal;
    lock.unlock();
    // Joining would hold the caller until the router call under way returns, which may take as
    // long as the restart wait.
    worker.detach();
    const std::string name = StopSignalName(signal_number);
    WatchedRestore stopped;
    stopped.outcome.result = RestoreResult(shared->record.Stop(name));
    // Set by hand, since the rows may all be restored when the signal arrives, and an interrupted
    // run must still not count as a success.
    stopped.outcome.result.ok = false;
    stopped.outcome.failure =
        Diagnosis{FailureKind::Interrupted,
                  "stopped by " + name +
                      " before the next change: the table tells what was applied; a setting "
                      "marked interrupted may or may not have been taken"};
    stopped.stop_signal = signal_number;
    stopped.abandoned = true;
    return stopped;
}

}  // namespace wr745nctl
