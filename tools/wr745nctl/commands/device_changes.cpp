// What reboot and factory-reset would send: one request each, no reads.
#include "commands/handlers.h"

namespace wr745n::ctl {

ChangeDescription DescribeReboot(const Invocation&, const CommandContext&) {
    return {"reboot request", {}, true, {}, {}};
}

ChangeDescription DescribeFactoryReset(const Invocation&, const CommandContext&) {
    return {"factory reset request", {}, true, {}, {}};
}

}  // namespace wr745n::ctl
