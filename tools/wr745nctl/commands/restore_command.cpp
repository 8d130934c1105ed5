// restore FILE and its dry run.
#include "backup/restore_run.h"
#include "commands/handlers.h"
#include "core/options.h"
#include "output/print.h"

namespace wr745n::ctl {

namespace {

// How many rows neither count as restored nor are `done` (for a dry run
// would-apply): the settings not as in the backup, or that would not be.
size_t LeftOver(const std::vector<RestoreRow>& rows, RowState done) {
    // `done` lets the dry run accept rows that are still only planned. With five rows, two counted
    // as restored, two would-apply and one neither, a dry run gets 1 left over.
    size_t left = 0;
    for (const auto& row : rows) left += !RowCountsAsRestored(row.state) && row.state != done;
    return left;
}

// Asked once all rows count as restored: a setting given by the line is then not as in the backup,
// and the success sentence has to say so.
bool AnyFromTheLine(const std::vector<RestoreRow>& rows) {
    for (const auto& row : rows) {
        if (row.state == RowState::FromTheLine) return true;
    }
    return false;
}

CommandResult RestoreResult(const std::vector<RestoreRow>& rows, std::optional<Field> other) {
    CommandResult result;
    if (other) result.report.fields.push_back(std::move(*other));
    result.report.table = RestoreTable(rows);
    // The failure message sends the reader to the table, so the table must be shown on failure
    // too.
    result.report.shown_on_failure = true;
    if (AllRestored(rows)) {
        return Done(std::move(result), AnyFromTheLine(rows)
                                           ? "every setting is as in the backup; what the line "
                                             "gives is as the line gave it"
                                           : "every setting is as in the backup");
    }
    result.diagnosis = Diagnosis{FailureKind::OperationFailed,
                                 std::to_string(LeftOver(rows, RowState::Applied)) + " of " +
                                     std::to_string(rows.size()) +
                                     " settings are not as in the backup: see the table for each"};
    return Failed(std::move(result), "restoring the backup");
}

// The restore's record, which a stop signal ends before the next change.
class RestoreLog : public ChangeLog {
public:
    RestoreRecord record;

    // Works from the record alone and asks the router nothing. No comparison with another router
    // is kept in the record, so that field is left out.
    CommandResult Stop(const std::string& signal_name) override {
        CommandResult result = RestoreResult(record.Stop(signal_name), std::nullopt);
        // RestoreResult judges the rows by themselves and may call them complete or failed. Both
        // ok and the diagnosis are replaced, so a stop is reported as Interrupted whatever the
        // rows say.
        result.ok = false;
        result.diagnosis =
            Diagnosis{FailureKind::Interrupted,
                      "stopped by " + signal_name +
                          " before the next change: the table tells what was applied; a setting "
                          "marked interrupted may or may not have been taken"};
        return result;
    }
};

// The backup compared with the router it was taken from: shown, and told
// on standard error, when it is another one.
std::optional<Field> OtherRouter(const Invocation& invocation, const RouterSettings& now) {
    // An empty difference means the backup belongs to this router. Another router is only a
    // warning: the restore and its dry run both carry on and keep the field in their report.
    const std::string difference = OtherRouterDifference(*invocation.backup, now);
    if (difference.empty()) return std::nullopt;
    PrintError("the backup " + invocation.shown_text + " " + difference);
    return Field{"other_router", "Backup of another router", difference, {}};
}

// What the restore would do, for the question asked before it.
std::string PlanSummary(const std::vector<RestoreRow>& rows, size_t* changes) {
    // Counts only would-apply rows, and restarts only among those. Three such rows, two of which
    // reboot, give "It writes back 3 settings, and the router restarts 2 times."; a single one
    // that reboots gives "1 setting" and "once".
    size_t restarts = 0;
    *changes = 0;
    for (const auto& row : rows) {
        if (row.state != RowState::WouldApply) continue;
        ++*changes;
        restarts += SettingOf(row.setting).reboots ? 1 : 0;
    }
    const std::string restarting = restarts == 1 ? "once" : std::to_string(restarts) + " times";
    return "It writes back " + std::to_string(*changes) + " setting" + (*changes == 1 ? "" : "s") +
           (restarts == 0 ? "" : ", and the router restarts " + restarting) + ".";
}

}  // namespace

std::shared_ptr<ChangeLog> MakeRestoreLog() { return std::make_shared<RestoreLog>(); }

// Reads, compares, plans and asks before the first change is sent, so a failed read or a refusal
// leaves the router as it was. The same `now` serves the plan and the carrying out.
CommandResult RunRestore(const Invocation& invocation, const CommandContext& c) {
    RouterSettings now;
    ReadOutcome read = ReadRouterSettings(c.module, c.login, &now);
    if (read.Failed()) {
        CommandResult failed;
        failed.diagnosis = std::move(read.diagnosis);
        return Failed(std::move(failed), read.step);
    }
    std::optional<Field> other = OtherRouter(invocation, now);
    RestoreLog local;
    // Null when the context has no log or one of another type; the local record then takes its
    // place.
    auto* log = dynamic_cast<RestoreLog*>(c.change_log);
    RestoreRecord& record = log != nullptr ? log->record : local.record;
    // Planned before the question is asked, so the log already holds the rows if a stop comes
    // while the user is deciding.
    record.Plan(PlanRestore(*invocation.backup, now));
    size_t changes = 0;
    const std::string summary = PlanSummary(record.Rows(), &changes);
    // With nothing to write back, or no confirm callback in the context, the restore goes on
    // without asking.
    if (changes > 0 && c.confirm && !c.confirm(summary)) {
        CommandResult declined;
        declined.diagnosis = Diagnosis{FailureKind::OperationFailed,
                                       "cancelled; nothing was sent to " + c.login.address};
        return Failed(std::move(declined), "restoring the backup");
    }
    // Progress comes back through `record`, which the result below is built from. Without --wait
    // each wait is limited by kRebootWaitSeconds.
    CarryOutRestore(
        *invocation.backup, now,
        {c.module, c.login, c.note, invocation.wait_seconds.value_or(kRebootWaitSeconds)}, record);
    return RestoreResult(record.Rows(), std::move(other));
}

// Takes the same read, comparison and plan as RunRestore, then stops before the question and the
// changes.
ChangeDescription DescribeRestore(const Invocation& invocation, const CommandContext& c) {
    ChangeDescription change{
        "the settings marked would-apply, one after another", {}, false, {}, {}};
    RouterSettings now;
    ReadOutcome read = ReadRouterSettings(c.module, c.login, &now);
    if (read.Failed()) {
        change.failed_step = std::move(read.step);
        change.diagnosis = std::move(read.diagnosis);
        return change;
    }
    if (std::optional<Field> other = OtherRouter(invocation, now)) {
        change.values.push_back(std::move(*other));
    }
    const std::vector<RestoreRow> rows = PlanRestore(*invocation.backup, now);
    for (const auto& row : rows) {
        // One would-apply row whose setting reboots is enough. A rebooting setting that is already
        // as in the backup does not count, because it will not be written.
        change.reboots =
            change.reboots || (row.state == RowState::WouldApply && SettingOf(row.setting).reboots);
    }
    // A setting that would not be restored fails the dry run as it would
    // fail the restore.
    if (const size_t left = LeftOver(rows, RowState::WouldApply); left > 0) {
        // For nine rows, six counted as restored, two would-apply and one neither, this says "1 of
        // 9 settings would not be as in the backup".
        change.shortfall = std::to_string(left) + " of " + std::to_string(rows.size()) +
                           " settings would not be as in the backup: see the table for each";
    }
    change.table = RestoreTable(rows);
    return change;
}

}  // namespace wr745n::ctl
