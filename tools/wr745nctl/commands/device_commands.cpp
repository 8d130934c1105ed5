// detect, info, reboot, factory-reset.
#include "commands/handlers.h"
#include "commands/module_reads.h"
#include "core/host_library.h"
#include "core/router_names.h"

namespace wr745n::ctl {

namespace {

// Adds one version field to the result it is given and hands that result back, so RunInfo can
// chain two calls and keep the fields gathered before. `firmware` picks the read as well as the
// field's key and label. The text read is GBK and is turned into UTF-8 for the report.
CommandResult ReadVersion(const CommandContext& c, CommandResult result, bool firmware) {
    std::string version;
    // A null from Read means success; otherwise it is the name of the failed step, which Failed
    // reports along with the fields collected so far.
    if (const char* failed = Read(c, firmware ? kFirmwareRead : kHardwareRead, &version))
        return Failed(std::move(result), failed);
    result.report.fields.push_back({firmware ? "firmware" : "hardware",
                                    firmware ? "Firmware" : "Hardware",
                                    GbkToUtf8(version),
                                    {}});
    result.ok = true;
    return result;
}

}  // namespace

CommandResult RunDetect(const Invocation&, const CommandContext& c) {
    CommandResult result;
    // Starts false, so a call that does not set it counts as no match.
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    // Added before the check below, so a failed detect still carries is_wr745n as false.
    result.report.fields.push_back({"is_wr745n", kModelName, is_model, is_model ? "yes" : "no"});
    result.report.sentence_only = true;
    if (!is_model) return Failed(std::move(result), kRecognisingTheModel);
    return Done(std::move(result), c.login.address + " is a " + kModelName);
}

CommandResult RunInfo(const Invocation&, const CommandContext& c) {
    CommandResult result;
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    if (!is_model) return Failed(std::move(result), kRecognisingTheModel);
    result.report.fields.push_back({"model", "Model", std::string(kModelName), {}});
    // The first call sets ok, and a failure here returns before the hardware read is tried.
    result = ReadVersion(c, std::move(result), true);
    if (!result.ok) return result;
    return ReadVersion(c, std::move(result), false);
}

CommandResult RunInfoFirmware(const Invocation&, const CommandContext& c) {
    return ReadVersion(c, {}, true);
}

CommandResult RunInfoHardware(const Invocation&, const CommandContext& c) {
    return ReadVersion(c, {}, false);
}

CommandResult RunReboot(const Invocation&, const CommandContext& c) {
    // Zero means the request went through. The sentence claims no more than that, since nothing
    // here watches the router restart.
    if (c.module.RebootDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the reboot");
    }
    return Done({}, "reboot requested");
}

CommandResult RunFactoryReset(const Invocation&, const CommandContext& c) {
    if (c.module.ManagementDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the factory reset");
    }
    return Done({}, "factory reset requested");
}

}  // namespace wr745n::ctl
