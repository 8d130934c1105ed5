// What reboot and factory-reset would send: one request each, no reads.
#include "commands/handlers.h"
#include "output/report_output.h"

namespace wr745n::ctl {

ChangeDescription DescribeReboot(const Invocation& invocation, const CommandContext&) {
    ChangeDescription change{"reboot request", {}, true, {}, {}};
    if (invocation.wait_seconds) {
        change.values.push_back(
            {"wait_seconds", "Would wait", *invocation.wait_seconds,
             "up to " + SecondsText(*invocation.wait_seconds) + " s for it to answer again"});
    }
    return change;
}

ChangeDescription DescribeFactoryReset(const Invocation&, const CommandContext&) {
    return {"factory reset request", {}, true, {}, {}};
}

}  // namespace wr745n::ctl
