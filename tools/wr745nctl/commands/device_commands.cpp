// detect, info, reboot, factory-reset.
#include <chrono>

#include "commands/handlers.h"
#include "core/host_library.h"
#include "core/router_names.h"
#include "output/report_output.h"

namespace wr745n::ctl {

namespace {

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

// reboot --wait: the router has taken the reboot; it should now stop
// answering and then answer again within `limit` seconds.
CommandResult WaitForRestart(const CommandContext& c, double limit) {
    const std::string& a = c.login.address;
    const std::string within = SecondsText(limit) + " s";
    if (c.note) c.note("waiting up to " + within + " for " + a + " to restart and answer again");
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    const WaitResult wait = WaitUntilAnswering(c.login, deadline);
    CommandResult result;
    result.report.sentence_only = true;
    switch (wait.end) {
        case WaitEnd::AnsweredAgain:
            result.report.fields.push_back({"answers_again_after", "Answers again after",
                                            wait.seconds, SecondsText(wait.seconds) + " s"});
            return Done(std::move(result), "the router restarted and answers again after " +
                                               SecondsText(wait.seconds) + " s");
        case WaitEnd::KeptAnswering:
            result.diagnosis =
                Diagnosis{FailureKind::OperationFailed,
                          "the reboot was accepted, but " + a + " kept answering for " + within +
                              ": it has not restarted; check its web interface, or try again"};
            break;
        case WaitEnd::NotBack:
            result.diagnosis = Diagnosis{
                FailureKind::Unreachable,
                a + " went down for the reboot and has not answered again within " + within +
                    ": it may need longer (--wait SECONDS), or it did not come back; check "
                    "that it is on and connected"};
            break;
    }
    return Failed(std::move(result), "waiting for the router to answer again");
}

}  // namespace

CommandResult RunDetect(const Invocation&, const CommandContext& c) {
    CommandResult result;
    bool is_model = false;
    c.module.IsDevice(c.login.address, c.login.user, c.login.password, &is_model);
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

CommandResult RunReboot(const Invocation& invocation, const CommandContext& c) {
    if (c.module.RebootDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the reboot");
    }
    if (invocation.wait_seconds) return WaitForRestart(c, *invocation.wait_seconds);
    return Done({}, "reboot requested: the router restarts now");
}

CommandResult RunFactoryReset(const Invocation&, const CommandContext& c) {
    if (c.module.ManagementDevice(c.login.address, c.login.user, c.login.password) != 0) {
        return Failed({}, "requesting the factory reset");
    }
    return Done({}, "factory reset requested: the router restarts with factory settings");
}

}  // namespace wr745n::ctl
