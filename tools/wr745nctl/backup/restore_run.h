// A restore's plan and its run: the backup compared with what the router
// holds, then only what differs written back, one setting at a time, each
// change waited out and read back before the next.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backup/restore_record.h"
#include "backup/router_settings.h"

namespace wr745n::ctl {

// Every setting in restore order: unchanged, not restorable, or to apply.
std::vector<RestoreRow> PlanRestore(const RouterSettings& file, const RouterSettings& now);

// How the router the backup `file` was taken from differs from the one
// that holds `now` (address, model, hardware version), in words: "is of
// another router: address 192.0.2.9 (this one 192.0.2.1)"; empty when it
// does not.
std::string OtherRouterDifference(const RouterSettings& file, const RouterSettings& now);

struct RestoreTarget {
    const Module& module;
    RouterLogin login;
    // Tells the operator which change is under way; null: silent.
    std::function<void(const std::string& line)> note;
    double wait_seconds;  // how long each change may keep the router away
};

// Goes through the record's planned rows in order, `now` being what the
// router held before; stops at the first failure, and before the next
// change once the record is stopped.
void CarryOutRestore(const RouterSettings& file, RouterSettings now, const RestoreTarget& target,
                     RestoreRecord& record);

}  // namespace wr745n::ctl
