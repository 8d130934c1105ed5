#include "device/commands.h"

#include "frame/request_frame.h"

namespace wr745n::device {
namespace {

// The query values are the percent-encoded GBK button captions the router's
// own pages submit ("restart the router", "restore factory settings"); they
// are sent exactly so.
constexpr char kRebootPath[] = "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
constexpr char kFactoryResetPath[] =
    "/userRpm/RestoreDefaultCfgRpm.htm?RestoreFactory=%BB%D6%B8%B4%B3%F6%B3%A7%C9%E8%D6%C3";

}  // namespace

bool Reboot(const Credentials& credentials) { return SendInOwnFrame(credentials, kRebootPath); }

bool RestoreFactorySettings(const Credentials& credentials) {
    return SendInOwnFrame(credentials, kFactoryResetPath);
}

bool RebootAfter(const Credentials& credentials, bool change_sent) {
    Reboot(credentials);
    return change_sent;
}

}  // namespace wr745n::device
