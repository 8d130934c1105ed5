/*
 * Builds the table of calls that tests run against the emulated router, and the values and checks
 * that go with it. AllExports makes the table from MakeExports on first use; ExportNamed searches
 * it, and ExportCase::call runs a row's lambda with NewValues, writing into the caller's Outputs.
 * The request lists use a trailing '?' as a marker that AnyQueryTo writes and RequestsMatch
 * interprets, so the two must agree. Outputs fills itself with marker values before a call, and
 * Describe then turns the state into text that can be compared.
 */
#include "export_table.h"

#include <cstring>
#include <stdexcept>

#include "router_paths.h"

namespace wr745n::testing {
namespace {

// The router's numbering of connection types (RouterState::wan_type).
constexpr int kDynamicType = 0;
// SetRouteDialMode counts differently: its argument 0 selects static and 1 dynamic, while here
// dynamic is 0 and static is 1. Only PPPoE is 2 in both, so an argument cannot stand in for a
// type.
constexpr int kStaticType = 1;
constexpr int kPppoeType = 2;

// The '?' is kept as the last character because RequestsMatch takes it as the sign to compare by
// prefix; without it the entry would have to equal the whole target.
std::string AnyQueryTo(const char* path) { return std::string(path) + "?"; }

// The five reads that every connection-type change starts with.
std::vector<std::string> WanReadsThen(std::vector<std::string> rest) {
    // Order and repeats matter, since RequestsMatch compares position by position. With {reboot}
    // as `rest` the result has six entries, the reboot last.
    std::vector<std::string> requests = {kStatusPage, kStatusPage, kStatusPage, kPppoePage,
                                         kStatusPage};
    requests.insert(requests.end(), rest.begin(), rest.end());
    return requests;
}

// clang-format off
#define WR745N_CALL(body)                                                                  \
    [](Plugin& p, const std::string& a, const std::string& u, const std::string& w,        \
       const CallValues& v, Outputs& o) {                                                  \
        (void)v;                                                                           \
        (void)o;                                                                           \
        return p.body;                                                                     \
    }

// Each row: the case, its role, the call, the requests when no page reads,
// the fewest requests and connections, whether it ends with a reboot, and
// for a connection-type change the type it leaves.
std::vector<ExportCase> MakeExports() {
    const std::string reboot = kRebootRequest;
    // The request list and the two counts describe different runs. SetWifiChannel lists just its
    // two failed reads, yet needs 4 requests when they succeed: two reads, the form and the
    // reboot. After failed reads SetWifiPasswd and the connection-type changes still reboot,
    // whereas SetWifiChannel and SetWifiSSID stop. Rows that leave out the last value keep
    // wan_type_after at -1.
    return {
        {"GetHardwareVersion", Role::Query, WR745N_CALL(GetHardwareVersion(a, u, w, &o.text1)),
         {kStatusPage}, 1, 1, false},
        {"GetHostList", Role::Query, WR745N_CALL(GetHostList(a, u, w, &o.hosts)),
         {kHostListPage, kStationPage}, 2, 1, false},
        {"GetLog", Role::Query, WR745N_CALL(GetLog(a, u, w, &o.text1)),
         {kLogPage}, 1, 1, false},
        {"GetRouteAccount", Role::Query, WR745N_CALL(GetRouteAccount(a, u, w, &o.text1, &o.text2)),
         {kPppoePage}, 1, 1, false},
        {"GetRouteDialMode", Role::Query, WR745N_CALL(GetRouteDialMode(a, u, w, &o.number)),
         {kStatusPage}, 1, 1, false},
        {"GetRouteWanDNS", Role::Query, WR745N_CALL(GetRouteWanDNS(a, u, w, &o.text1, &o.text2)),
         {kStatusPage}, 1, 1, false},
        {"GetRouteWanGateway", Role::Query, WR745N_CALL(GetRouteWanGateway(a, u, w, &o.text1)),
         {kStatusPage}, 1, 1, false},
        {"GetRouteWanIp", Role::Query, WR745N_CALL(GetRouteWanIp(a, u, w, &o.text1)),
         {kStatusPage}, 1, 1, false},
        {"GetRouteWanMask", Role::Query, WR745N_CALL(GetRouteWanMask(a, u, w, &o.text1)),
         {kStatusPage}, 1, 1, false},
        {"GetRouteWanStatus", Role::Query, WR745N_CALL(GetRouteWanStatus(a, u, w, &o.flag)),
         {kStatusPage}, 1, 1, false},
        {"GetSoftwareVersion", Role::Query, WR745N_CALL(GetSoftwareVersion(a, u, w, &o.text1)),
         {kStatusPage}, 1, 1, false},
        {"GetWifiChannel", Role::Query, WR745N_CALL(GetWifiChannel(a, u, w, &o.number)),
         {kNetworkPage}, 1, 1, false},
        {"GetWifiEncry", Role::Query, WR745N_CALL(GetWifiEncry(a, u, w, &o.number)),
         {kSecurityPage}, 1, 1, false},
        {"GetWifiPasswd", Role::Query, WR745N_CALL(GetWifiPasswd(a, u, w, &o.text1)),
         {kSecurityPage}, 1, 1, false},
        {"GetWifiSSID", Role::Query, WR745N_CALL(GetWifiSSID(a, u, w, &o.text1)),
         {kNetworkPage}, 1, 1, false},
        {"IsDevice", Role::Detection, WR745N_CALL(IsDevice(a, u, w, &o.flag)),
         {kStartPage}, 1, 1, false},
        {"IsWifiEnable", Role::Query, WR745N_CALL(IsWifiEnable(a, u, w, &o.flag)),
         {kNetworkPage}, 1, 1, false},
        {"ManagementDevice", Role::Command, WR745N_CALL(ManagementDevice(a, u, w)),
         {kFactoryResetRequest}, 1, 1, false},
        {"RebootDevice", Role::Command, WR745N_CALL(RebootDevice(a, u, w)),
         {reboot}, 1, 1, true},
        // The form, then the reboot.
        {"SetRouteAccount", Role::FixedForm,
         WR745N_CALL(SetRouteAccount(a, u, w, v.pppoe_account.c_str(), v.pppoe_password.c_str())),
         {AnyQueryTo(kPppoePage), reboot}, 2, 2, true},
        // Five queries, the form, the reboot. The static and PPPoE forms
        // resend values read first; the dynamic-IP form has none.
        {"SetRouteDialModeStatic", Role::ReadBackForm, WR745N_CALL(SetRouteDialMode(a, u, w, 0)),
         WanReadsThen({reboot}), 7, 7, true, kStaticType},
        {"SetRouteDialModeDynamic", Role::FixedForm, WR745N_CALL(SetRouteDialMode(a, u, w, 1)),
         WanReadsThen({AnyQueryTo(kDynamicIpForm), reboot}), 7, 7, true, kDynamicType},
        {"SetRouteDialModePppoe", Role::ReadBackForm, WR745N_CALL(SetRouteDialMode(a, u, w, 2)),
         WanReadsThen({reboot}), 7, 7, true, kPppoeType},
        // Two queries, the form, the reboot.
        {"SetWifiChannel", Role::ReadBackForm, WR745N_CALL(SetWifiChannel(a, u, w, v.channel)),
         {kNetworkPage, kNetworkPage}, 4, 4, true},
        // Two queries, the form; no reboot.
        {"SetWifiEnable", Role::ReadBackForm, WR745N_CALL(SetWifiEnable(a, u, w, v.wifi_on)),
         {kNetworkPage, kNetworkPage}, 3, 3, false},
        // The form, the reboot.
        {"SetWifiEncry", Role::FixedForm,
         WR745N_CALL(SetWifiEncry(a, u, w, v.encryption_mode, v.encryption_key.c_str())),
         {AnyQueryTo(kSecurityPage), reboot}, 2, 2, true},
        // One query, the form, the reboot.
        {"SetWifiPasswd", Role::ReadBackForm,
         WR745N_CALL(SetWifiPasswd(a, u, w, v.passphrase.c_str())),
         {kSecurityPage, reboot}, 3, 3, true},
        // Two queries, the form, the reboot.
        {"SetWifiSSID", Role::ReadBackForm, WR745N_CALL(SetWifiSSID(a, u, w, v.ssid.c_str())),
         {kNetworkPage, kNetworkPage}, 4, 4, true},
    };
}
// clang-format on

#undef WR745N_CALL

}  // namespace

// The flag has no initializer in the class, so both branches must set it; the other members
// already start out empty or zero, which is all that Blank needs.
Outputs::Outputs(Preset preset) {
    if (preset == Preset::Blank) {
        flag = false;
        return;
    }
    text1 = "untouched text 1";
    text2 = "untouched text 2";
    number = -7777;
    // Written as a raw byte because an assignment would convert 0x5A to true and store an ordinary
    // bool, which a call could also have written. Until a call sets the flag, it must be read
    // through FlagByte alone.
    std::memset(&flag, kUntouchedFlagByte, sizeof flag);
    // One made-up host, so that a call that empties the list can be told from one that leaves it
    // alone.
    hosts = {{"ip0", "mac0", "name0", "kind0"}};
}

// Copies the stored byte instead of reading the bool, because reading a bool that holds 0x5A is
// undefined behaviour.
unsigned char Outputs::FlagByte() const {
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, sizeof byte);
    return byte;
}

// The brackets keep an empty text visible, and the flag appears as its byte in decimal, so an
// untouched one reads flag=90. Hosts are written in list order, so the same hosts in another order
// give a different text.
std::string Outputs::Describe() const {
    std::string text = "text1=[" + text1 + "] text2=[" + text2 +
                       "] number=" + std::to_string(number) +
                       " flag=" + std::to_string(FlagByte()) + " hosts=";
    for (const auto& host : hosts) {
        text +=
            "{" + host.strIp + "|" + host.strMac + "|" + host.strName + "|" + host.strType + "}";
    }
    return text;
}

// The key, the passphrase and the PPPoE values are repeated in the list of secrets in
// secrets_test.cpp. Change them in both places, or the search there will no longer look for what
// is sent. The two passphrases differ so that a stored one shows which call set it.
const CallValues& NewValues() {
    static const CallValues values = {
        .wifi_on = false,
        .ssid = "Lab",
        .channel = 11,
        .encryption_mode = 3,
        .encryption_key = "new-passphrase",
        .passphrase = "other-passphrase",
        .pppoe_account = "new@isp",
        .pppoe_password = "new-isp-secret",
    };
    return values;
}

// Both the key sent with the mode and the passphrase sent alone come from state.passphrase;
// wep_key is not consulted, whatever the mode.
CallValues ValuesHeldBy(const emulator::RouterState& state) {
    return {
        .wifi_on = state.wifi_enabled,
        .ssid = state.ssid,
        .channel = state.channel,
        .encryption_mode = state.encryption_mode,
        .encryption_key = state.passphrase,
        .passphrase = state.passphrase,
        .pppoe_account = state.pppoe_account,
        .pppoe_password = state.pppoe_password,
    };
}

// To run a case with other values, such as those from ValuesHeldBy, use call_with directly.
int ExportCase::call(Plugin& plugin, const std::string& address, const std::string& user,
                     const std::string& password, Outputs& outputs) const {
    return call_with(plugin, address, user, password, NewValues(), outputs);
}

// The table is never changed after it is built, so references to its rows, including those from
// ExportNamed, stay valid while the program runs.
const std::vector<ExportCase>& AllExports() {
    static const std::vector<ExportCase> exports = MakeExports();
    return exports;
}

// Takes the case name, not the export name: "SetRouteDialModePppoe" is found, but
// "SetRouteDialMode" throws, as does any other unknown name.
const ExportCase& ExportNamed(const std::string& name) {
    for (const auto& entry : AllExports()) {
        if (name == entry.name) return entry;
    }
    throw std::out_of_range("no export case " + name);
}

// A negative type marks a case that does not change the connection type, so it always qualifies.
// For a state with wan_type 2, SetRouteDialModePppoe qualifies and the static and dynamic cases do
// not.
bool LeavesAsFound(const ExportCase& entry, const emulator::RouterState& state) {
    return entry.wan_type_after < 0 || entry.wan_type_after == state.wan_type;
}

bool RequestsMatch(const std::vector<std::string>& expected,
                   const std::vector<std::string>& targets) {
    // A missing or extra request fails here, which also keeps targets[i] within bounds below.
    if (expected.size() != targets.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        // back() requires a non-empty string, so an expected entry must never be empty.
        const bool any_query = want.back() == '?';
        // The size test demands something after the '?': an expected "/form?" accepts "/form?a=1"
        // but rejects a bare "/form?". Entries without the marker must match exactly, including
        // any query they carry.
        if (any_query ? targets[i].rfind(want, 0) != 0 || targets[i].size() == want.size()
                      : targets[i] != want) {
            return false;
        }
    }
    return true;
}

}  // namespace wr745n::testing
