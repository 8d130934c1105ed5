// A fleet run's middle: the plan's command on every router, N at a time,
// each row handed to the report in inventory order, until every router is
// done or a stop signal came.
#pragma once

#include <string>
#include <vector>

#include "core/options.h"
#include "fleet/fleet_plan.h"
#include "fleet/fleet_report.h"

namespace wr745n::ctl {

struct FleetRouters {
    const Module& module;
    std::vector<RouterLogin> logins;  // one per entry of the plan
    std::string new_secret;           // GBK; the same for every router
};

struct FleetRunEnd {
    double seconds = 0;
    int stop_signal = 0;  // SIGINT, SIGTERM or SIGHUP that stopped the run; 0 when none did
    // A given-up or interrupted call still runs in the module on the run's
    // data: the process must end without unwinding under it.
    bool abandoned = false;
};

// Whether the run draws its progress bar on standard error.
bool ProgressShown(const CliOptions& options);

// Call it before any other thread is started: it watches for the stop
// signals itself.
FleetRunEnd RunFleetRouters(const CliOptions& options, const FleetPlan& plan,
                            const FleetRouters& routers, FleetReport& report);

}  // namespace wr745n::ctl
