// A fleet change with per-router values: each router's invocation made
// from its row of the values file, checked as the command line would be,
// before any router is contacted.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/command.h"
#include "fleet/inventory.h"
#include "fleet/values_file.h"

namespace wr745n::ctl {

struct RouterChange {
    std::optional<Invocation> invocation;  // null: the router is skipped
    std::string new_secret;                // GBK, checked
    std::string skipped_because;           // why, for its row
};

// One change per inventory entry, in its order. Throws UsageError naming
// file and line for a row whose address is not in the inventory, a value
// the command would refuse, a secret file that cannot be used, or a
// heading without the command's columns.
std::vector<RouterChange> ChangesFromValues(const ValuesFile& values, const Invocation& command,
                                            const std::vector<InventoryEntry>& entries,
                                            const std::string& inventory_path);

}  // namespace wr745n::ctl
