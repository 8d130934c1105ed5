// The exported interface: each export turns the caller's arguments into the
// internal types, runs its subsystem's operation and maps the result to the
// host's convention: 0 or -1, out-parameters written only on success. A null
// out-parameter is the caller's error: the operation does not run, so
// nothing is sent. Nothing may escape into the host, so every export also
// catches whatever is thrown (which can only be a failed allocation) and
// reports it as a failure.
#include <iterator>
#include <utility>

#include "clients/host_list.h"
#include "clients/system_log.h"
#include "common/vocabulary.h"
#include "device/commands.h"
#include "device/device_detection.h"
#include "device/versions.h"
#include "frame/credentials.h"
#include "wan/connection_type.h"
#include "wan/wan_queries.h"
#include "wireless/network_form.h"
#include "wireless/security_form.h"
#include "wireless/wireless_queries.h"
#include "zolvex/wr745n.h"

// C linkage keeps the exported names unmangled, so a host can look them up as plain symbols, and
// it rules out overloads: each export needs a name of its own. The std::string parameters still
// make this a C++ interface, so host and module must agree on that type's layout.
#define WR745N_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using wr745n::Credentials;
using wr745n::TextArgument;

constexpr int kSuccess = 0;
constexpr int kFailure = -1;

// A command or change: 0 when the router accepted its request.
template <class Change>
int RunChange(const std::string& address, const std::string& user, const std::string& password,
              Change&& change) noexcept {
    // The credentials are built inside the try as well, because copying the caller's texts may
    // allocate. The function is noexcept, so an exception that got past the handler would end the
    // host process.
    try {
        return change(Credentials::FromCaller(address, user, password)) ? kSuccess : kFailure;
    } catch (...) {
        return kFailure;
    }
}

// A query: when it gives a value, `write` puts it into the out-parameters
// and the result is 0; otherwise -1 with every out-parameter as the caller
// left it. `write` must not fail half-way.
template <class Query, class Write>
int RunQuery(const std::string& address, const std::string& user, const std::string& password,
             bool outputs_present, Query&& query, Write&& write) noexcept {
    // Tested before the query is called, since a query may talk to the router. `write` can
    // therefore dereference its out-parameters without checking them again.
    if (!outputs_present) return kFailure;
    try {
        // The temporary Credentials is destroyed at the end of this statement, so the value a
        // query returns must not refer into it.
        auto value = query(Credentials::FromCaller(address, user, password));
        // This asks whether there is a value, not what it is. A radio that is off arrives as a
        // held false, which passes here, so the caller gets 0 and *enabled = false.
        if (!value) return kFailure;
        write(std::move(*value));
        return kSuccess;
    } catch (...) {
        return kFailure;
    }
}

// The common query: one out-parameter that takes the value as it is.
template <class T, class Query>
int QueryInto(const std::string& address, const std::string& user, const std::string& password,
              T* out, Query&& query) noexcept {
    // T is deduced from the out-parameter, so one helper serves bool, int and std::string. The
    // lambda is noexcept because moving these types cannot throw; a type whose move may throw
    // would end the process here and needs RunQuery with its own `write`.
    return RunQuery(address, user, password, out != nullptr, query,
                    [out](T&& value) noexcept { *out = std::move(value); });
}

}  // namespace

// The host interface passes every text by value; the exports keep that
// signature exactly.
// NOLINTBEGIN(performance-unnecessary-value-param)

WR745N_EXPORT int IsDevice(std::string address, std::string user, std::string password,
                           bool* isThisModel) {
    // Always 0: the answer is the boolean, left alone when the check cannot run.
    if (isThisModel == nullptr) return kSuccess;
    // The shared helpers do not fit, because they would turn a failure into -1. The assignment
    // happens only after IsThisModel has returned, so a throw leaves the caller's boolean as it
    // was; a caller should set it to false beforehand.
    try {
        *isThisModel =
            wr745n::device::IsThisModel(Credentials::FromCaller(address, user, password));
    } catch (...) {
    }
    return kSuccess;
}

WR745N_EXPORT int GetSoftwareVersion(std::string address, std::string user, std::string password,
                                     std::string* firmwareVersion) {
    // Every query passed to QueryInto by name is called with the credentials alone and must yield
    // a value convertible to the out-parameter's type.
    return QueryInto(address, user, password, firmwareVersion, wr745n::device::ReadFirmwareVersion);
}

WR745N_EXPORT int GetHardwareVersion(std::string address, std::string user, std::string password,
                                     std::string* hardwareVersion) {
    return QueryInto(address, user, password, hardwareVersion, wr745n::device::ReadHardwareVersion);
}

WR745N_EXPORT int RebootDevice(std::string address, std::string user, std::string password) {
    return RunChange(address, user, password, wr745n::device::Reboot);
}

// Runs the factory reset, which the exported name does not say. It changes the router and must not
// be called as a query.
WR745N_EXPORT int ManagementDevice(std::string address, std::string user, std::string password) {
    return RunChange(address, user, password, wr745n::device::RestoreFactorySettings);
}

WR745N_EXPORT int IsWifiEnable(std::string address, std::string user, std::string password,
                               bool* enabled) {
    // The result only says whether the state could be read; on or off is in *enabled.
    return QueryInto(address, user, password, enabled, wr745n::wireless::IsRadioOn);
}

WR745N_EXPORT int GetWifiSSID(std::string address, std::string user, std::string password,
                              std::string* ssid) {
    return QueryInto(address, user, password, ssid, wr745n::wireless::ReadNetworkName);
}

WR745N_EXPORT int GetWifiChannel(std::string address, std::string user, std::string password,
                                 int* channel) {
    return QueryInto(address, user, password, channel, wr745n::wireless::ReadChannel);
}

WR745N_EXPORT int GetWifiEncry(std::string address, std::string user, std::string password,
                               int* encryptionMode) {
    // A page that names no known mode is a success that writes nothing.
    return RunQuery(address, user, password, encryptionMode != nullptr,
                    wr745n::wireless::ReadSecurityMode,
                    [&](const wr745n::wireless::SecurityReading& reading) noexcept {
                        // A caller can tell an unknown mode from a known one only by presetting
                        // the variable: if it held -5 and still holds -5 after a result of 0, no
                        // mode was recognised.
                        if (reading.mode) *encryptionMode = wr745n::NumberOf(*reading.mode);
                    });
}

WR745N_EXPORT int GetWifiPasswd(std::string address, std::string user, std::string password,
                                std::string* passphrase) {
    return QueryInto(address, user, password, passphrase, wr745n::wireless::ReadPassphrase);
}

WR745N_EXPORT int SetWifiEnable(std::string address, std::string user, std::string password,
                                bool enable) {
    // The lambda fits a two-argument operation to the one-argument call RunChange makes. Capturing
    // by reference is fine, as RunChange calls it before returning and keeps no copy.
    return RunChange(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::SwitchRadio(c, enable);
    });
}

WR745N_EXPORT int SetWifiSSID(std::string address, std::string user, std::string password,
                              const char* ssid) {
    // The C string is converted inside the lambda, not before RunChange, so that a failed
    // allocation there is caught too.
    return RunChange(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::RenameNetwork(c, TextArgument(ssid));
    });
}

WR745N_EXPORT int SetWifiChannel(std::string address, std::string user, std::string password,
                                 int channel) {
    // The channel is passed on as given; this layer checks no range.
    return RunChange(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::ChangeChannel(c, channel);
    });
}

WR745N_EXPORT int SetWifiEncry(std::string address, std::string user, std::string password,
                               int encryptionMode, const char* key) {
    // The host's number becomes the internal mode here, the reverse of NumberOf in GetWifiEncry.
    // Mode and key travel in one call, whereas SetWifiPasswd passes a key alone.
    return RunChange(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::ChangeSecurity(c, wr745n::SecurityModeNumbered(encryptionMode),
                                                TextArgument(key));
    });
}

WR745N_EXPORT int SetWifiPasswd(std::string address, std::string user, std::string password,
                                const char* key) {
    return RunChange(address, user, password, [&](const Credentials& c) {
        return wr745n::wireless::ChangeKey(c, TextArgument(key));
    });
}

WR745N_EXPORT int GetRouteWanStatus(std::string address, std::string user, std::string password,
                                    bool* linkUp) {
    // A link that is down is still a successful query: 0 with *linkUp = false.
    return QueryInto(address, user, password, linkUp, wr745n::wan::IsLinkUp);
}

WR745N_EXPORT int GetRouteWanIp(std::string address, std::string user, std::string password,
                                std::string* ip) {
    return QueryInto(address, user, password, ip, wr745n::wan::ReadWanIp);
}

WR745N_EXPORT int GetRouteWanMask(std::string address, std::string user, std::string password,
                                  std::string* mask) {
    return QueryInto(address, user, password, mask, wr745n::wan::ReadWanMask);
}

WR745N_EXPORT int GetRouteWanGateway(std::string address, std::string user, std::string password,
                                     std::string* gateway) {
    return QueryInto(address, user, password, gateway, wr745n::wan::ReadGateway);
}

WR745N_EXPORT int GetRouteWanDNS(std::string address, std::string user, std::string password,
                                 std::string* dns1, std::string* dns2) {
    // Both pointers are required, so a call with only dns1 fails and leaves it untouched. Both
    // addresses come from one reading, and string moves cannot throw, so the pair is never half
    // written. If both pointers name the same string, it ends up with the second server.
    return RunQuery(address, user, password, dns1 != nullptr && dns2 != nullptr,
                    wr745n::wan::ReadDnsServers, [&](wr745n::wan::DnsServers&& servers) noexcept {
                        *dns1 = std::move(servers.first);
                        *dns2 = std::move(servers.second);
                    });
}

WR745N_EXPORT int GetRouteDialMode(std::string address, std::string user, std::string password,
                                   int* dialMode) {
    // The query already yields the int given to the host, so no NumberOf step is needed as it is
    // for the encryption mode.
    return QueryInto(address, user, password, dialMode, wr745n::wan::ReadReportedDialMode);
}

WR745N_EXPORT int GetRouteAccount(std::string address, std::string user, std::string password,
                                  std::string* account, std::string* password_out) {
    // `password` is the router login and only goes into the credentials; the PPPoE password found
    // goes to `password_out`. Keep the two apart when editing.
    return RunQuery(address, user, password, account != nullptr && password_out != nullptr,
                    wr745n::wan::ReadPppoeAccount, [&](wr745n::wan::PppoeAccount&& found) noexcept {
                        *account = std::move(found.name);
                        *password_out = std::move(found.password);
                    });
}

WR745N_EXPORT int SetRouteDialMode(std::string address, std::string user, std::string password,
                                   int dialMode) {
    return RunChange(address, user, password, [&](const Credentials& c) {
        // The dial mode is translated before the operation sees it, so wan code works with
        // connection types and not with the host's numbers.
        return wr745n::wan::ChangeConnectionType(c, wr745n::ConnectionTypeOfDialMode(dialMode));
    });
}

WR745N_EXPORT int SetRouteAccount(std::string address, std::string user, std::string password,
                                  const char* account, const char* pppoePassword) {
    return RunChange(address, user, password, [&](const Credentials& c) {
        // These are the PPPoE name and password to store; the login in `user` and `password`
        // reaches the operation through `c`.
        return wr745n::wan::ChangePppoeAccount(c, TextArgument(account),
                                               TextArgument(pppoePassword));
    });
}

WR745N_EXPORT int GetHostList(std::string address, std::string user, std::string password,
                              std::vector<HostInfo>* hosts) {
    // Room is made first, so the records are appended whole or not at all.
    return RunQuery(address, user, password, hosts != nullptr, wr745n::clients::ReadAttachedHosts,
                    [&](std::vector<HostInfo>&& found) {
                        // The one step of a `write` here that may allocate, which is why this
                        // lambda is not noexcept: a failure must reach RunQuery's handler and
                        // become -1. It can also move the vector's storage, so iterators the
                        // caller holds into it become invalid.
                        hosts->reserve(hosts->size() + found.size());
                        // Records are added after those already present. With 3 in the vector and
                        // 2 found, it ends with 5, the first 3 unchanged; a caller that polls with
                        // the same vector must clear it first. No hosts found is a success that
                        // adds nothing.
                        hosts->insert(hosts->end(), std::make_move_iterator(found.begin()),
                                      std::make_move_iterator(found.end()));
                    });
}

WR745N_EXPORT int GetLog(std::string address, std::string user, std::string password,
                         std::string* log) {
    // The log replaces whatever the string held, unlike GetHostList, which appends.
    return QueryInto(address, user, password, log, wr745n::clients::ReadSystemLog);
}

// NOLINTEND(performance-unnecessary-value-param)
