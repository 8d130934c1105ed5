// The reads that backup, restore, the commands and their dry runs make
// through the module, each one export call with the router's login, named
// by the step that a failure of it is reported as.
#pragma once

#include "backup/wan_reads.h"
#include "core/host_library.h"

namespace wr745n::ctl {

template <typename Export>
struct ModuleRead {
    Export Module::*read;
    const char* step;  // what failed when the module does not answer
};

inline constexpr ModuleRead<GetSoftwareVersion_fn> kFirmwareRead{&Module::GetSoftwareVersion,
                                                                 "reading the firmware version"};
inline constexpr ModuleRead<GetHardwareVersion_fn> kHardwareRead{&Module::GetHardwareVersion,
                                                                 "reading the hardware version"};
inline constexpr ModuleRead<IsWifiEnable_fn> kWirelessOnRead{
    &Module::IsWifiEnable, "reading whether the wireless network is on"};
inline constexpr ModuleRead<GetWifiSSID_fn> kNetworkNameRead{&Module::GetWifiSSID,
                                                             "reading the network name"};
inline constexpr ModuleRead<GetWifiChannel_fn> kChannelRead{&Module::GetWifiChannel,
                                                            "reading the channel"};
inline constexpr ModuleRead<GetWifiEncry_fn> kSecurityModeRead{&Module::GetWifiEncry,
                                                               "reading the security mode"};
inline constexpr ModuleRead<GetWifiPasswd_fn> kWirelessKeyRead{&Module::GetWifiPasswd,
                                                               "reading the key"};
inline constexpr ModuleRead<GetRouteWanStatus_fn> kWanLinkRead{&Module::GetRouteWanStatus,
                                                               "reading the WAN link status"};
inline constexpr ModuleRead<GetRouteDialMode_fn> kConnectionTypeRead{&Module::GetRouteDialMode,
                                                                     "reading the connection type"};
inline constexpr ModuleRead<GetRouteWanDNS_fn> kDnsRead{&Module::GetRouteWanDNS,
                                                        "reading the DNS servers"};
inline constexpr ModuleRead<GetRouteAccount_fn> kAccountRead{&Module::GetRouteAccount,
                                                             "reading the PPPoE account"};

// Makes the read into `values`: null when the module answered, else the
// step that failed.
template <typename Export, typename... Values>
const char* ReadThrough(const Module& m, const RouterLogin& l, const ModuleRead<Export>& read,
                        Values*... values) {
    return (m.*read.read)(l.address, l.user, l.password, values...) == 0 ? nullptr : read.step;
}

// One of the WAN address reads that `wan`, a dry run of `wan type` and a
// backup make.
inline const char* ReadThrough(const Module& m, const RouterLogin& l, const WanAddressQuery& query,
                               std::string* value) {
    return ReadThrough(m, l, ModuleRead<GetRouteWanIp_fn>{query.read, query.step}, value);
}

}  // namespace wr745n::ctl
