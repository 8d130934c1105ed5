// restore FILE and its dry run.
#include "backup/restore_run.h"
#include "commands/handlers.h"
#include "core/options.h"

namespace wr745n::ctl {

namespace {

CommandResult RestoreResult(const std::vector<RestoreRow>& rows) {
    CommandResult result;
    result.report.table = RestoreTable(rows);
    result.report.shown_on_failure = true;
    if (AllRestored(rows)) return Done(std::move(result), "every setting is as in the backup");
    size_t left = 0;
    for (const auto& row : rows) {
        left += row.state != RowState::Unchanged && row.state != RowState::Applied ? 1 : 0;
    }
    result.diagnosis = Diagnosis{FailureKind::OperationFailed,
                                 std::to_string(left) + " of " + std::to_string(rows.size()) +
                                     " settings are not as in the backup: see the table for each"};
    return Failed(std::move(result), "restoring the backup");
}

// The restore's record, which a stop signal ends before the next change.
class RestoreLog : public ChangeLog {
public:
    RestoreRecord record;

    CommandResult Stop(const std::string& signal_name) override {
        CommandResult result = RestoreResult(record.Stop(signal_name));
        result.ok = false;
        result.diagnosis =
            Diagnosis{FailureKind::Interrupted,
                      "stopped by " + signal_name +
                          " before the next change: the table tells what was applied; a setting "
                          "marked interrupted may or may not have been taken"};
        return result;
    }
};

}  // namespace

std::shared_ptr<ChangeLog> MakeRestoreLog() { return std::make_shared<RestoreLog>(); }

CommandResult RunRestore(const Invocation& invocation, const CommandContext& c) {
    RouterSettings now;
    const std::string step = ReadRouterSettings(c.module, c.login, &now);
    if (!step.empty()) return Failed({}, step);
    RestoreLog local;
    auto* log = dynamic_cast<RestoreLog*>(c.change_log);
    RestoreRecord& record = log != nullptr ? log->record : local.record;
    record.Plan(PlanRestore(*invocation.backup, now));
    CarryOutRestore(
        *invocation.backup, now,
        {c.module, c.login, c.note, invocation.wait_seconds.value_or(kRebootWaitSeconds)}, record);
    return RestoreResult(record.Rows());
}

ChangeDescription DescribeRestore(const Invocation& invocation, const CommandContext& c) {
    ChangeDescription change{
        "the settings marked would-apply, one after another", {}, false, {}, {}};
    RouterSettings now;
    change.failed_step = ReadRouterSettings(c.module, c.login, &now);
    if (!change.failed_step.empty()) return change;
    const std::vector<RestoreRow> rows = PlanRestore(*invocation.backup, now);
    for (const auto& row : rows) {
        change.reboots =
            change.reboots || (row.state == RowState::WouldApply && SettingOf(row.setting).reboots);
    }
    change.table = RestoreTable(rows);
    return change;
}

}  // namespace wr745n::ctl
