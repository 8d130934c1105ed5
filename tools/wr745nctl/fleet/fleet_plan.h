// A fleet run's plan: everything checked and read before the module is
// loaded and any router contacted. The command, the routers of the
// inventory (of the shard), and with --values each router's own change.
#pragma once

#include <string>
#include <vector>

#include "commands/command.h"
#include "core/options.h"
#include "fleet/inventory.h"
#include "fleet/router_values.h"

namespace wr745n::ctl {

struct FleetPlan {
    Invocation invocation;
    std::vector<InventoryEntry> entries;
    std::vector<RouterChange> changes;  // with --values, one per entry; else empty
};

// Throws UsageError for mistakes on the command line, in the inventory or in
// the values file. Makes the --output-dir of a fleet backup when it does
// not exist.
FleetPlan PlanFleet(const CliOptions& options);

// Every router's login, with the password files read once each and the
// shared password asked for only when a router needs it.
std::vector<RouterLogin> FleetLogins(const CliOptions& options,
                                     const std::vector<InventoryEntry>& entries);

}  // namespace wr745n::ctl
