#include "wan/connection_type.h"

#include <optional>
#include <string>

#include "device/commands.h"
#include "frame/message_box.h"
#include "frame/request_frame.h"
#include "wan/wan_forms.h"
#include "wan/wan_queries.h"

namespace wr745n::wan {
namespace {

constexpr int kModeStatic = 0;
constexpr int kModeDynamic = 1;
constexpr int kModePppoe = 2;

constexpr char kUnsetAddress[] = "0.0.0.0";
// "The subnet mask is not correct, the operation cannot be completed! Please
// check whether the wireless router is connected correctly!" in code page 936.
constexpr char kBadAddressingMessage[] =
    "\xD7\xD3\xCD\xF8\xD1\xDA\xC2\xEB\xB2\xBB\xD5\xFD\xC8\xB7\xA3\xAC\xCE\xDE\xB7\xA8\xCD\xEA"
    "\xB3\xC9\xB2\xD9\xD7\xF7\xA3\xA1\xC7\xEB\xBC\xEC\xB2\xE9\xCE\xDE\xCF\xDF\xC2\xB7\xD3\xC9"
    "\xCA\xC7\xB7\xF1\xD5\xFD\xC8\xB7\xC1\xAC\xBD\xD3\xA3\xA1";

// What the router reports now, read before any form is chosen.
struct CurrentSettings {
    std::string ip, mask, gateway, account, password, dns1, dns2;
    bool addressing_known = false;
    bool account_known = false;
};

CurrentSettings ReadCurrentSettings(const Credentials& credentials) {
    CurrentSettings now;
    const bool ip = GetRouteWanIp(credentials, &now.ip) == 0;
    const bool mask = GetRouteWanMask(credentials, &now.mask) == 0;
    const bool gateway = GetRouteWanGateway(credentials, &now.gateway) == 0;
    now.account_known = GetRouteAccount(credentials, &now.account, &now.password) == 0;
    const bool dns = GetRouteWanDNS(credentials, &now.dns1, &now.dns2) == 0;
    now.addressing_known = ip && mask && gateway && dns;
    return now;
}

// The form for `mode`, or nullopt when none may be sent. Values that could
// not be read are never sent: they would overwrite the router's settings
// with empty ones.
std::optional<std::string> ChooseForm(int mode, const CurrentSettings& now) {
    switch (mode) {
        case kModeDynamic:
            return std::string(kDynamicIpForm);
        case kModeStatic:
            if (!now.addressing_known) return std::nullopt;
            if (now.mask == kUnsetAddress || now.ip == kUnsetAddress ||
                now.gateway == kUnsetAddress) {
                ShowMessage(kBadAddressingMessage);
                return std::nullopt;
            }
            return BuildStaticIpForm({now.ip, now.mask, now.gateway, now.dns1, now.dns2});
        case kModePppoe:
            if (!now.account_known) return std::nullopt;
            return BuildPppoeForm(now.account, now.password);
        default:
            return std::nullopt;
    }
}

int SendForm(const Credentials& credentials, const std::optional<std::string>& form) {
    if (!form) return -1;
    RequestFrame frame(credentials);
    return frame.SendCommand(*form);
}

}  // namespace

int SetRouteDialMode(const Credentials& credentials, int mode) {
    const CurrentSettings now = ReadCurrentSettings(credentials);
    const int result = SendForm(credentials, ChooseForm(mode, now));
    device::RebootDevice(credentials);
    return result;
}

int SetRouteAccount(const Credentials& credentials, std::string_view account,
                    std::string_view password) {
    const int result = SendForm(credentials, BuildPppoeForm(account, password));
    device::RebootDevice(credentials);
    return result;
}

}  // namespace wr745n::wan
