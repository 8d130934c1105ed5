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

constexpr char kUnsetAddress[] = "0.0.0.0";
// "The subnet mask is not correct, the operation cannot be completed! Please
// check whether the wireless router is connected correctly!" in code page 936.
constexpr char kBadAddressingMessage[] =
    "\xD7\xD3\xCD\xF8\xD1\xDA\xC2\xEB\xB2\xBB\xD5\xFD\xC8\xB7\xA3\xAC\xCE\xDE\xB7\xA8\xCD\xEA"
    "\xB3\xC9\xB2\xD9\xD7\xF7\xA3\xA1\xC7\xEB\xBC\xEC\xB2\xE9\xCE\xDE\xCF\xDF\xC2\xB7\xD3\xC9"
    "\xCA\xC7\xB7\xF1\xD5\xFD\xC8\xB7\xC1\xAC\xBD\xD3\xA3\xA1";

// What the router reports now, read before any form is chosen; a value
// that could not be read is empty.
struct CurrentSettings {
    std::optional<std::string> ip, mask, gateway;
    std::optional<PppoeAccount> account;
    std::optional<DnsServers> dns;
};

CurrentSettings ReadCurrentSettings(const Credentials& credentials) {
    CurrentSettings now;
    now.ip = ReadWanIp(credentials);
    now.mask = ReadWanMask(credentials);
    now.gateway = ReadGateway(credentials);
    now.account = ReadPppoeAccount(credentials);
    now.dns = ReadDnsServers(credentials);
    return now;
}

// The form for `type`, or nullopt when none may be sent. Values that could
// not be read are never sent: they would overwrite the router's settings
// with empty ones.
std::optional<std::string> ChooseForm(ConnectionType type, const CurrentSettings& now) {
    switch (type) {
        case ConnectionType::Dynamic:
            return BuildDynamicIpForm();
        case ConnectionType::Static:
            if (!now.ip || !now.mask || !now.gateway || !now.dns) return std::nullopt;
            if (*now.mask == kUnsetAddress || *now.ip == kUnsetAddress ||
                *now.gateway == kUnsetAddress) {
                ShowMessage(kBadAddressingMessage);
                return std::nullopt;
            }
            return BuildStaticIpForm(
                {*now.ip, *now.mask, *now.gateway, now.dns->first, now.dns->second});
        case ConnectionType::Pppoe:
            if (!now.account) return std::nullopt;
            return BuildPppoeForm(now.account->name, now.account->password);
    }
    return std::nullopt;
}

bool SendForm(const Credentials& credentials, const std::optional<std::string>& form) {
    return form && SendInOwnFrame(credentials, *form);
}

}  // namespace

bool ChangeConnectionType(const Credentials& credentials, std::optional<ConnectionType> type) {
    const CurrentSettings now = ReadCurrentSettings(credentials);
    const std::optional<std::string> form = type ? ChooseForm(*type, now) : std::nullopt;
    return device::RebootAfter(credentials, SendForm(credentials, form));
}

bool ChangePppoeAccount(const Credentials& credentials, std::string_view account,
                        std::string_view password) {
    return device::RebootAfter(credentials,
                               SendForm(credentials, BuildPppoeForm(account, password)));
}

}  // namespace wr745n::wan
