/*
 * Turns a command's ChangeDescription into the report of a dry run. The command's own `describe`
 * does the reading, and DryRun then sorts the answer into four endings: failed read, shortfall,
 * refusal or success. A failed read ends it before the values are added, while the other endings
 * keep them in the report.
 */
#include "commands/change_description.h"

#include "output/report_output.h"

namespace wr745n::ctl {

Field KeptField(Field field) {
    field.shown = ShownValue(field) + " (kept)";
    return field;
}

CommandResult DryRun(const Invocation& invocation, const CommandContext& context) {
    ChangeDescription change = invocation.command->describe(invocation, context);
    CommandResult result;
    auto& fields = result.report.fields;
    fields.push_back({"dry_run", "Dry run", true, "yes: nothing was sent"});
    const bool refused = !change.refusal.empty();
    // `failed_step` is set for a refusal as well as for a failed read, so only an empty `refusal`
    // marks the read failure.
    if (!change.failed_step.empty() && !refused) {
        result.diagnosis = std::move(change.diagnosis);
        return Failed(std::move(result), change.failed_step);
    }
    if (!refused) fields.push_back({"sends", "Would send", change.sends, {}});
    for (auto& value : change.values) fields.push_back(std::move(value));
    result.report.table = std::move(change.table);
    fields.push_back({"reboots", "Router reboots", change.reboots, change.reboots ? "yes" : "no"});
    // A command with a change log fails RestartsOnce(), so its wait is not listed here.
    if (change.reboots && invocation.wait_seconds && invocation.command->RestartsOnce()) {
        const double wait = *invocation.wait_seconds;
        fields.push_back({"wait_seconds", "Would wait", wait,
                          "up to " + SecondsText(wait) + " s for it to answer again"});
    }
    if (!change.shortfall.empty() && !refused) {
        result.report.shown_on_failure = true;
        result.diagnosis =
            Diagnosis{FailureKind::OperationFailed, "dry run, nothing sent: " + change.shortfall};
        return Failed(std::move(result), "the dry run");
    }
    // Checked after the fields are filled, so a refused change still lists its values, though
    // without "Would send".
    if (refused) {
        result.diagnosis =
            Diagnosis{FailureKind::OperationFailed,
                      "dry run: " + change.failed_step +
                          " would be refused, nothing sent: " + change.refusal +
                          (change.reboots ? "; the router would reboot all the same" : "")};
        return Failed(std::move(result), change.failed_step, change.refusal);
    }
    result.ok = true;
    return result;
}

}  // namespace wr745n::ctl
