// detect, info, reboot, factory-reset.
#include "commands.h"
#include "text_encoding.h"

namespace wr745nctl {

namespace {

constexpr const char* kModel = "TL-WR745N";

CommandResult Detect(const CommandContext& c) {
    CommandResult result;
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    result.report.fields.push_back({"is_wr745n", kModel, is_model, is_model ? "yes" : "no"});
    result.report.sentence_only = true;
    if (!is_model) return Failed(std::move(result), "recognising the device as a TL-WR745N");
    return Done(std::move(result), c.login.address + " is a TL-WR745N");
}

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

CommandResult Info(const CommandContext& c) {
    CommandResult result;
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
    if (!is_model) return Failed(std::move(result), "recognising the device as a TL-WR745N");
    result.report.fields.push_back({"model", "Model", std::string(kModel), {}});
    result = ReadVersion(c, std::move(result), true);
    if (!result.ok) return result;
    return ReadVersion(c, std::move(result), false);
}

}  // namespace

CommandResult RunDeviceCommand(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& login = c.login;
    switch (invocation.command->id) {
        case CommandId::Detect:
            return Detect(c);
        case CommandId::Info:
            return Info(c);
        case CommandId::InfoFirmware:
            return ReadVersion(c, {}, true);
        case CommandId::InfoHardware:
            return ReadVersion(c, {}, false);
        case CommandId::Reboot:
            if (c.module.RebootDevice(login.address, login.user, login.password) != 0) {
                return Failed({}, "requesting the reboot");
            }
            return Done({}, "reboot requested: the router restarts now");
        case CommandId::FactoryReset:
            if (c.module.ManagementDevice(login.address, login.user, login.password) != 0) {
                return Failed({}, "requesting the factory reset");
            }
            return Done({}, "factory reset requested: the router restarts with factory settings");
        default:
            return Failed({}, "running an unknown device command");
    }
}

}  // namespace wr745nctl
