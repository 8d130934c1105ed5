#include "fleet/fleet_mode.h"

#include <cstdio>
#include <cstdlib>

#include "commands/new_secret.h"
#include "core/exit_status.h"
#include "fleet/fleet_plan.h"
#include "fleet/fleet_report.h"
#include "fleet/fleet_run.h"
#include "output/print.h"

namespace wr745n::ctl {

int RunFleet(const CliOptions& options) {
    const FleetPlan plan = PlanFleet(options);

    Module module;
    std::string load_error;
    if (!LoadModule(options.module_path, &module, &load_error)) {
        PrintError(load_error);
        return kExitModule;
    }
    const FleetRouters routers{module, FleetLogins(options, plan.entries),
                               ObtainNewSecret(options, plan.invocation)};

    FleetReport report(options, std::string(plan.invocation.command->name), ProgressShown(options));
    const FleetRunEnd end = RunFleetRouters(options, plan, routers, report);
    const int status = report.Finish(end.seconds, end.stop_signal);
    if (end.abandoned) {
        // A given-up or interrupted call is still inside the module and uses
        // this function's data; end the process here rather than unwind
        // under it.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace wr745n::ctl
