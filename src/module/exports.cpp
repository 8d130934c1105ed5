// The exported interface: each export turns the caller's arguments into the
// internal types and runs its subsystem's operation. Nothing may escape into
// the host, so every export also catches whatever is thrown (which can only
// be a failed allocation) and reports it as a failure.
#include "clients/host_list.h"
#include "clients/system_log.h"
#include "device/commands.h"
#include "device/versions.h"
#include "frame/credentials.h"
#include "device/device_detection.h"
#include "wan/connection_type.h"
#include "wan/wan_queries.h"
#include "wireless/network_form.h"
#include "wireless/security_form.h"
#include "wireless/wireless_queries.h"
#include "zolvex/wr745n.h"

#define WR745N_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using wr745n::Credentials;
using wr745n::TextArgument;

template <class Operation>
int Run(const std::string& address, const std::string& user, const std::string& password,
        Operation&& operation, int result_when_thrown = -1) noexcept {
    try {
        return operation(Credentials::FromCaller(address, user, password));
    } catch (...) {
        return result_when_thrown;
    }
}

}  // namespace

// The host interface passes every text by value; the exports keep that
// signature exactly.
// NOLINTBEGIN(performance-unnecessary-value-param)

WR745N_EXPORT int IsDevice(std::string address, std::string user, std::string password,
                           bool* isThisModel) {
    return Run(
        address, user, password,
        [&](const Credentials& c) { return wr745n::device::IsDevice(c, isThisModel); }, 0);
}

WR745N_EXPORT int GetSoftwareVersion(std::string address, std::string user, std::string password,
                                     std::string* firmwareVersion) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::device::GetSoftwareVersion(c, firmwareVersion);
    });
}

WR745N_EXPORT int GetHardwareVersion(std::string address, std::string user, std::string password,
                                     std::string* hardwareVersion) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::device::GetHardwareVersion(c, hardwareVersion);
    });
}

WR745N_EXPORT int RebootDevice(std::string address, std::string user, std::string password) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::device::RebootDevice(c); });
}

WR745N_EXPORT int ManagementDevice(std::string address, std::string user, std::string password) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::device::ManagementDevice(c); });
}

WR745N_EXPORT int IsWifiEnable(std::string address, std::string user, std::string password,
                               bool* enabled) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wireless::IsWifiEnable(c, enabled); });
}

WR745N_EXPORT int GetWifiSSID(std::string address, std::string user, std::string password,
                              std::string* ssid) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wireless::GetWifiSSID(c, ssid); });
}

WR745N_EXPORT int GetWifiChannel(std::string address, std::string user, std::string password,
                                 int* channel) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wireless::GetWifiChannel(c, channel); });
}

WR745N_EXPORT int GetWifiEncry(std::string address, std::string user, std::string password,
                               int* encryptionMode) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::GetWifiEncry(c, encryptionMode);
    });
}

WR745N_EXPORT int GetWifiPasswd(std::string address, std::string user, std::string password,
                                std::string* passphrase) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::GetWifiPasswd(c, passphrase);
    });
}

WR745N_EXPORT int SetWifiEnable(std::string address, std::string user, std::string password,
                                bool enable) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wireless::SetWifiEnable(c, enable); });
}

WR745N_EXPORT int SetWifiSSID(std::string address, std::string user, std::string password,
                              const char* ssid) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::SetWifiSSID(c, TextArgument(ssid));
    });
}

WR745N_EXPORT int SetWifiChannel(std::string address, std::string user, std::string password,
                                 int channel) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wireless::SetWifiChannel(c, channel); });
}

WR745N_EXPORT int SetWifiEncry(std::string address, std::string user, std::string password,
                               int encryptionMode, const char* key) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::SetWifiEncry(c, encryptionMode, TextArgument(key));
    });
}

WR745N_EXPORT int SetWifiPasswd(std::string address, std::string user, std::string password,
                                const char* key) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::SetWifiPasswd(c, TextArgument(key));
    });
}

WR745N_EXPORT int GetRouteWanStatus(std::string address, std::string user, std::string password,
                                    bool* linkUp) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteWanStatus(c, linkUp); });
}

WR745N_EXPORT int GetRouteWanIp(std::string address, std::string user, std::string password,
                                std::string* ip) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteWanIp(c, ip); });
}

WR745N_EXPORT int GetRouteWanMask(std::string address, std::string user, std::string password,
                                  std::string* mask) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteWanMask(c, mask); });
}

WR745N_EXPORT int GetRouteWanGateway(std::string address, std::string user, std::string password,
                                     std::string* gateway) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteWanGateway(c, gateway); });
}

WR745N_EXPORT int GetRouteWanDNS(std::string address, std::string user, std::string password,
                                 std::string* dns1, std::string* dns2) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteWanDNS(c, dns1, dns2); });
}

WR745N_EXPORT int GetRouteDialMode(std::string address, std::string user, std::string password,
                                   int* dialMode) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::GetRouteDialMode(c, dialMode); });
}

WR745N_EXPORT int GetRouteAccount(std::string address, std::string user, std::string password,
                                  std::string* account, std::string* password_out) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wan::GetRouteAccount(c, account, password_out);
    });
}

WR745N_EXPORT int SetRouteDialMode(std::string address, std::string user, std::string password,
                                   int dialMode) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::wan::SetRouteDialMode(c, dialMode); });
}

WR745N_EXPORT int SetRouteAccount(std::string address, std::string user, std::string password,
                                  const char* account, const char* pppoePassword) {
    return Run(address, user, password, [&](const Credentials& c) {
        return wr745n::wan::SetRouteAccount(c, TextArgument(account), TextArgument(pppoePassword));
    });
}

WR745N_EXPORT int GetHostList(std::string address, std::string user, std::string password,
                              std::vector<HostInfo>* hosts) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::clients::GetHostList(c, hosts); });
}

WR745N_EXPORT int GetLog(std::string address, std::string user, std::string password,
                         std::string* log) {
    return Run(address, user, password,
               [&](const Credentials& c) { return wr745n::clients::GetLog(c, log); });
}

// NOLINTEND(performance-unnecessary-value-param)
