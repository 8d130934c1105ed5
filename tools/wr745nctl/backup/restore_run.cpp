#include "backup/restore_run.h"

#include <chrono>

#include "backup/settings_table.h"
#include "output/report_output.h"

namespace wr745n::ctl {

namespace {

// After a change that restarts the router: empty once it answers again.
std::string AwaitRestart(const RouterLogin& login, double limit) {
    const std::string within = SecondsText(limit) + " s";
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    switch (WaitUntilAnswering(login, deadline).end) {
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

// One planned change: sent, waited out, read back. What the row became and
// why; `now` holds what was read back.
std::pair<RowState, std::string> Apply(const SettingDef& def, const RouterSettings& file,
                                       RouterSettings& now, const RestoreTarget& target) {
    const std::string label = def.label;
    if (def.apply == nullptr || def.apply(target.module, target.login, file) != 0) {
        // The exports that restart the router do so after a failure too:
        // asking it now would only find it restarting.
        return {RowState::Failed,
                def.reboots ? "sending it failed: the router refused it or could not be reached "
                              "(and restarts all the same)"
                            : DiagnoseFailure(target.login, 0, "setting " + label, {}).message};
    }
    if (def.reboots) {
        std::string why = AwaitRestart(target.login, target.wait_seconds);
        if (!why.empty()) return {RowState::Failed, std::move(why)};
    }
    const std::string step = def.read(target.module, target.login, &now);
    if (!step.empty()) return {RowState::Failed, "sent, but " + step + " back failed"};
    if (!def.same(file, now)) {
        return {RowState::Failed, "sent, but it reads back as " + def.shown(now)};
    }
    return {RowState::Applied, "read back as in the file"};
}

}  // namespace

std::vector<RestoreRow> PlanRestore(const RouterSettings& file, const RouterSettings& now) {
    std::vector<RestoreRow> rows;
    for (const Setting setting : RestoreOrder(file)) {
        const SettingDef& def = SettingOf(setting);
        RestoreRow row{setting, def.shown(file), def.shown(now), RowState::WouldApply, {}};
        const std::string why = def.why_not_restorable(file);
        // A setting that another one changes too is looked at again after
        // that one, when that one is to be applied.
        bool recheck = false;
        if (def.changed_by && why.empty()) {
            for (const auto& earlier : rows) {
                recheck = recheck || (earlier.setting == *def.changed_by &&
                                      earlier.state == RowState::WouldApply);
            }
        }
        if (def.same(file, now) && !recheck) {
            row.state = RowState::Unchanged;
        } else if (!why.empty()) {
            row.state = RowState::NotRestorable;
            row.detail = why;
        } else if (recheck) {
            row.detail = def.changed_by_note;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CarryOutRestore(const RouterSettings& file, RouterSettings now, const RestoreTarget& target,
                     RestoreRecord& record) {
    const std::vector<RestoreRow> rows = record.Rows();
    bool changed_before = false;
    bool failed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state != RowState::WouldApply) continue;
        const SettingDef& def = SettingOf(rows[i].setting);
        if (failed) {
            record.Finish(i, RowState::NotAttempted, "not attempted: an earlier change failed");
            continue;
        }
        if (changed_before) {
            // An earlier change may have changed this one too.
            const std::string step = def.read(target.module, target.login, &now);
            if (!step.empty()) {
                record.Finish(i, RowState::Failed, step + " failed");
                failed = true;
                continue;
            }
            if (def.same(file, now)) {
                record.Finish(i, RowState::Unchanged,
                              "the router holds it after the changes above");
                continue;
            }
        }
        if (def.needs_wireless_on && !now.enabled) {
            record.Finish(i, RowState::NotAttempted,
                          "the wireless network is off, and the router takes a name or channel "
                          "only while it is on");
            continue;
        }
        if (!record.Begin(i)) return;
        if (target.note)
            target.note("restoring " + std::string(def.label) + " on " + target.login.address);
        auto [state, detail] = Apply(def, file, now, target);
        // After a failure the rest is not attempted; after a change, the
        // settings that follow are read again first.
        if (state == RowState::Applied) {
            changed_before = true;
        } else {
            failed = true;
        }
        record.Finish(i, state, std::move(detail));
    }
}

}  // namespace wr745n::ctl
