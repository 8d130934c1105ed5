// detect, info, reboot, factory-reset.
#include "commands.h"
#include "host_library.h"

namespace wr745nctl {

namespace {

constexpr const char* kModel = "TL-WR745N";

// Appends one version to the report carried in `result` and hands that result back, so that calls
// can be chained. `ok` is set only after the module call returned 0; otherwise the result, with
// any fields gathered earlier, goes to Failed together with the step's name.
CommandResult ReadVersion(const CommandContext& c, CommandResult result, bool firmware) {
    std::string version;
    const auto read = firmware ? c.module.GetSoftwareVersion : c.module.GetHardwareVersion;
    if (read(c.login.address, c.login.user, c.login.password, &version) != 0) {
        return Failed(std::move(result),
                      firmware ? "reading the firmware version" : "reading the hardware version");
    }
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
    bool is_model = false;
    // The return value is not used: `is_model` starts out false, so a call that leaves it
    // untouched counts as not recognised.
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    // Added before the check, so that a negative answer carries the field too.
    result.report.fields.push_back({"is_wr745n", kModel, is_model, is_model ? "yes" : "no"});
    result.report.sentence_only = true;
    if (!is_model) return Failed(std::move(result), "recognising the device as a TL-WR745N");
    return Done(std::move(result), c.login.address + " is a TL-WR745N");
}

CommandResult RunInfo(const Invocation&, const CommandContext& c) {
    CommandResult result;
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    // Comes before the version reads, so a device that is not recognised is not asked for them.
    if (!is_model) return Failed(std::move(result), "recognising the device as a TL-WR745N");
    result.report.fields.push_back({"model", "Model", std::string(kModel), {}});
    result = ReadVersion(c, std::move(result), true);
    // `ok` tells whether the firmware read worked; the hardware version is read only after it did.
    if (!result.ok) return result;
    return ReadVersion(c, std::move(result), false);
}

CommandResult RunInfoFirmware(const Invocation&, const CommandContext& c) {
    return ReadVersion(c, {}, true);
}

CommandResult RunInfoHardware(const Invocation&, const CommandContext& c) {
    return ReadVersion(c, {}, false);
}

// Success means that the module call returned 0; nothing here waits for the router to come back.
CommandResult RunReboot(const Invocation&, const CommandContext& c) {
    if (c.module.RebootDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the reboot");
    }
    return Done({}, "reboot requested: the router restarts now");
}

// Nothing here asks for confirmation: the reset request goes out as soon as this runs.
CommandResult RunFactoryReset(const Invocation&, const CommandContext& c) {
    if (c.module.ManagementDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the factory reset");
    }
    return Done({}, "factory reset requested: the router restarts with factory settings");
}

}  // namespace wr745nctl
