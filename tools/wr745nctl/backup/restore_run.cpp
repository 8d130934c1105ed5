#include "backup/restore_run.h"

#include <tuple>

#include "backup/settings_table.h"
#include "input/csv_file.h"
#include "output/report_output.h"

namespace wr745n::ctl {

namespace {

constexpr const char* kSwitchedOnFor =
    "the wireless network is off in the file and on the router: it is switched on for the name "
    "and channel, and off again after them";

// After a change that restarts the router: empty once it answers again.
std::string AwaitRestart(const RouterLogin& login, double limit) {
    const std::string within = SecondsText(limit) + " s";
    switch (WaitUntilAnswering(login, limit).end) {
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
    const ReadOutcome read = ReadSetting(def.setting, target.module, target.login, &now);
    if (read.Failed())
        return {RowState::Failed, "sent, but " + read.step + " back failed" + read.Why()};
    if (!def.same(file, now)) {
        return {RowState::Failed, "sent, but it reads back as " + def.shown(now)};
    }
    return {RowState::Applied, "read back as in the file"};
}

// The router takes a name or channel only while its wireless network is on:
// switched on (which restarts nothing) and read back before them.
std::string SwitchWirelessOn(RouterSettings& now, const RestoreTarget& target) {
    RouterSettings on = now;
    on.enabled = true;
    auto [state, detail] = Apply(SettingOf(Setting::Enabled), on, now, target);
    if (state == RowState::Applied) return {};
    return "switching the wireless network on for it failed: " + detail;
}

// What the router holds of `def` now, with the setting that decides whether
// it can be written back: read again after earlier changes. The step that
// failed, or none.
ReadOutcome ReadAgain(const SettingDef& def, RouterSettings& now, const RestoreTarget& target) {
    ReadOutcome read = ReadSetting(def.setting, target.module, target.login, &now);
    if (!read.Failed() && def.judged_with) {
        read = ReadSetting(*def.judged_with, target.module, target.login, &now);
    }
    return read;
}

// A setting that differs and cannot be written back: shown as the line's
// when the line gives it, else not restorable, `why` saying why.
std::pair<RowState, std::string> Unwritable(const SettingDef& def, const RouterSettings& file,
                                            std::string why) {
    const char* line = def.given_by_line != nullptr ? def.given_by_line(file) : nullptr;
    if (line != nullptr) return {RowState::FromTheLine, line};
    return {RowState::NotRestorable, std::move(why)};
}

}  // namespace

std::string OtherRouterDifference(const RouterSettings& file, const RouterSettings& now) {
    std::string differences;
    const auto compare = [&](const char* what, const std::string& in_file, const std::string& here,
                             bool same) {
        if (same) return;
        differences += (differences.empty() ? "" : ", ") + std::string(what) + " " + in_file +
                       " (this one " + here + ")";
    };
    compare("address", file.address, now.address,
            AddressKey(file.address) == AddressKey(now.address));
    compare("model", file.model, now.model, file.model == now.model);
    compare("hardware", file.hardware, now.hardware, file.hardware == now.hardware);
    return differences.empty() ? differences : "is of another router: " + differences;
}

std::vector<RestoreRow> PlanRestore(const RouterSettings& file, const RouterSettings& now) {
    std::vector<RestoreRow> rows;
    bool needs_wireless_on = false;
    for (const Setting setting : RestoreOrder(file)) {
        const SettingDef& def = SettingOf(setting);
        RestoreRow row{setting, def.shown(file), def.shown(now), RowState::WouldApply, {}};
        const std::string why = def.why_not_restorable(file, now);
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
            std::tie(row.state, row.detail) = Unwritable(def, file, why);
        } else if (recheck) {
            row.detail = def.changed_by_note;
        } else if (def.hidden_difference != nullptr) {
            row.detail = def.hidden_difference(file, now);
        }
        needs_wireless_on =
            needs_wireless_on || (def.needs_wireless_on && row.state == RowState::WouldApply);
        rows.push_back(std::move(row));
    }
    // Off in the file and on the router, with a name or channel to write:
    // the network is switched on for them and off again, the last of the
    // wireless settings.
    if (needs_wireless_on && !file.enabled && !now.enabled) {
        for (auto& row : rows) {
            if (row.setting != Setting::Enabled) continue;
            row.state = RowState::WouldApply;
            row.detail = kSwitchedOnFor;
        }
    }
    return rows;
}

void CarryOutRestore(const RouterSettings& file, RouterSettings now, const RestoreTarget& target,
                     RestoreRecord& record) {
    const std::vector<RestoreRow> rows = record.Rows();
    bool changed_before = false;
    bool failed = false;
    // Set once this restore has switched the wireless network on for a
    // name or channel: it is switched off again even after a failure.
    bool switched_on = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state != RowState::WouldApply) continue;
        const SettingDef& def = SettingOf(rows[i].setting);
        const bool switching_back = switched_on && def.setting == Setting::Enabled;
        if (failed && !switching_back) {
            record.Finish(i, RowState::NotAttempted, "not attempted: an earlier change failed");
            continue;
        }
        if (changed_before) {
            // An earlier change may have changed this one too, or what
            // decides whether it can be written back.
            const ReadOutcome read = ReadAgain(def, now, target);
            if (read.Failed()) {
                record.Finish(i, RowState::Failed, read.step + " failed" + read.Why());
                failed = true;
                continue;
            }
            if (def.same(file, now)) {
                record.Finish(i, RowState::Unchanged,
                              "the router holds it after the changes above");
                continue;
            }
            std::string why = def.why_not_restorable(file, now);
            if (!why.empty()) {
                auto [state, detail] = Unwritable(def, file, "after the changes above, " + why);
                record.Finish(i, state, std::move(detail));
                continue;
            }
        }
        if (!record.Begin(i)) return;
        if (target.note)
            target.note("restoring " + std::string(def.label) + " on " + target.login.address);
        std::string first;
        if (def.needs_wireless_on && !now.enabled) {
            std::string why = SwitchWirelessOn(now, target);
            if (!why.empty()) {
                record.Finish(i, RowState::Failed, std::move(why));
                failed = true;
                continue;
            }
            switched_on = true;
            first = "the wireless network switched on for it; ";
        }
        auto [state, detail] = Apply(def, file, now, target);
        // After a failure the rest is not attempted; after a change, the
        // settings that follow are read again first.
        if (state == RowState::Applied) {
            changed_before = true;
        } else {
            failed = true;
        }
        if (switching_back) {
            switched_on = false;
            first = "switched on for the name and channel, and now off again: ";
        }
        record.Finish(i, state, first + detail);
    }
}

}  // namespace wr745n::ctl
