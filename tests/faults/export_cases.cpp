/*
 * Holds a table of plugin calls for tests, each with a role and the request targets it is expected
 * to send, and the means to judge a run. A test can take a case from the table, run it with a
 * fresh Outputs, and pass the expected and the seen targets to RequestsMatch. The order of the
 * targets counts, and one that ends in '?' stands for a form with any query. The table is built on
 * first use and not changed after that, so references to its cases stay valid.
 */
#include "export_cases.h"

#include <cstring>
#include <stdexcept>

namespace wr745n::testing {
namespace {

const std::string kStartPage = "/";
const std::string kStatusPage = "/userRpm/StatusRpm.htm";
const std::string kNetworkPage = "/userRpm/WlanNetworkRpm.htm";
const std::string kSecurityPage = "/userRpm/WlanSecurityRpm.htm";
const std::string kPppoePage = "/userRpm/PPPoECfgRpm.htm";
const std::string kHostListPage = "/userRpm/AssignedIpAddrListRpm.htm";
const std::string kStationPage = "/userRpm/WlanStationRpm.htm";
const std::string kLogPage = "/userRpm/SystemLogRpm.htm";
// The query is part of the expected target and is compared byte for byte, so the escapes must
// stand exactly as the call sends them.
const std::string kReboot = "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
const std::string kFactoryReset =
    "/userRpm/RestoreDefaultCfgRpm.htm?RestoreFactory=%BB%D6%B8%B4%B3%F6%B3%A7%C9%E8%D6%C3";
// The '?' at the end tells RequestsMatch to accept any query that is not empty; without it only
// the bare page would match.
const std::string kSecurityForm = kSecurityPage + "?";
const std::string kPppoeForm = kPppoePage + "?";
const std::string kDynamicForm = "/userRpm/WanDynamicIpCfgRpm.htm?";

// The five reads that every connection-type change starts with.
std::vector<std::string> WanReadsThen(std::vector<std::string> rest) {
    std::vector<std::string> requests = {kStatusPage, kStatusPage, kStatusPage, kPppoePage,
                                         kStatusPage};
    requests.insert(requests.end(), rest.begin(), rest.end());
    return requests;
}

// Wraps one plugin call in a lambda: body may use a, u, w and o by name, and p is put before it.
// Commas inside the call's parentheses do not split the macro's argument. The cast to void keeps
// calls that fill no output from warning about an unused o.
#define WR745N_CALL(body) \
    [](Plugin& p, const std::string& a, const std::string& u, const std::string& w, Outputs& o) { \
        (void)o; \
        return p.body; \
    }

// Cases with the role FixedForm expect a form target, one that ends in '?', while the ReadBackForm
// cases expect none. SetRouteDialMode has a case for each of the modes 0, 1 and 2 under a name of
// its own, as ExportNamed returns the first case with a name.
std::vector<ExportCase> MakeExports() {
    return {
        {"GetHardwareVersion",
         Role::Query,
         WR745N_CALL(GetHardwareVersion(a, u, w, &o.text1)),
         {kStatusPage}},
        {"GetHostList",
         Role::Query,
         WR745N_CALL(GetHostList(a, u, w, &o.hosts)),
         {kHostListPage, kStationPage}},
        {"GetLog", Role::Query, WR745N_CALL(GetLog(a, u, w, &o.text1)), {kLogPage}},
        {"GetRouteAccount",
         Role::Query,
         WR745N_CALL(GetRouteAccount(a, u, w, &o.text1, &o.text2)),
         {kPppoePage}},
        {"GetRouteDialMode",
         Role::Query,
         WR745N_CALL(GetRouteDialMode(a, u, w, &o.number)),
         {kStatusPage}},
        {"GetRouteWanDNS",
         Role::Query,
         WR745N_CALL(GetRouteWanDNS(a, u, w, &o.text1, &o.text2)),
         {kStatusPage}},
        {"GetRouteWanGateway",
         Role::Query,
         WR745N_CALL(GetRouteWanGateway(a, u, w, &o.text1)),
         {kStatusPage}},
        {"GetRouteWanIp",
         Role::Query,
         WR745N_CALL(GetRouteWanIp(a, u, w, &o.text1)),
         {kStatusPage}},
        {"GetRouteWanMask",
         Role::Query,
         WR745N_CALL(GetRouteWanMask(a, u, w, &o.text1)),
         {kStatusPage}},
        {"GetRouteWanStatus",
         Role::Query,
         WR745N_CALL(GetRouteWanStatus(a, u, w, &o.flag)),
         {kStatusPage}},
        {"GetSoftwareVersion",
         Role::Query,
         WR745N_CALL(GetSoftwareVersion(a, u, w, &o.text1)),
         {kStatusPage}},
        {"GetWifiChannel",
         Role::Query,
         WR745N_CALL(GetWifiChannel(a, u, w, &o.number)),
         {kNetworkPage}},
        {"GetWifiEncry",
         Role::Query,
         WR745N_CALL(GetWifiEncry(a, u, w, &o.number)),
         {kSecurityPage}},
        {"GetWifiPasswd",
         Role::Query,
         WR745N_CALL(GetWifiPasswd(a, u, w, &o.text1)),
         {kSecurityPage}},
        {"GetWifiSSID", Role::Query, WR745N_CALL(GetWifiSSID(a, u, w, &o.text1)), {kNetworkPage}},
        {"IsDevice", Role::Detection, WR745N_CALL(IsDevice(a, u, w, &o.flag)), {kStartPage}},
        {"IsWifiEnable", Role::Query, WR745N_CALL(IsWifiEnable(a, u, w, &o.flag)), {kNetworkPage}},
        {"ManagementDevice",
         Role::Command,
         WR745N_CALL(ManagementDevice(a, u, w)),
         {kFactoryReset}},
        {"RebootDevice", Role::Command, WR745N_CALL(RebootDevice(a, u, w)), {kReboot}},
        {"SetRouteAccount",
         Role::FixedForm,
         WR745N_CALL(SetRouteAccount(a, u, w, "new@isp", "new-isp-secret")),
         {kPppoeForm, kReboot}},
        {"SetRouteDialModeStatic", Role::ReadBackForm, WR745N_CALL(SetRouteDialMode(a, u, w, 0)),
         WanReadsThen({kReboot})},
        {"SetRouteDialModeDynamic", Role::FixedForm, WR745N_CALL(SetRouteDialMode(a, u, w, 1)),
         WanReadsThen({kDynamicForm, kReboot})},
        {"SetRouteDialModePppoe", Role::ReadBackForm, WR745N_CALL(SetRouteDialMode(a, u, w, 2)),
         WanReadsThen({kReboot})},
        {"SetWifiChannel",
         Role::ReadBackForm,
         WR745N_CALL(SetWifiChannel(a, u, w, 11)),
         {kNetworkPage, kNetworkPage}},
        {"SetWifiEnable",
         Role::ReadBackForm,
         WR745N_CALL(SetWifiEnable(a, u, w, false)),
         {kNetworkPage, kNetworkPage}},
        {"SetWifiEncry",
         Role::FixedForm,
         WR745N_CALL(SetWifiEncry(a, u, w, 3, "new-passphrase")),
         {kSecurityForm, kReboot}},
        {"SetWifiPasswd",
         Role::ReadBackForm,
         WR745N_CALL(SetWifiPasswd(a, u, w, "other-passphrase")),
         {kSecurityPage, kReboot}},
        {"SetWifiSSID",
         Role::ReadBackForm,
         WR745N_CALL(SetWifiSSID(a, u, w, "Lab")),
         {kNetworkPage, kNetworkPage}},
    };
}

#undef WR745N_CALL

}  // namespace

// Fills flag with a known byte, so that a call that left it alone can be told from one that stored
// a value.
Outputs::Outputs() { std::memset(&flag, kUntouchedFlagByte, sizeof flag); }

unsigned char Outputs::FlagByte() const {
    unsigned char byte = 0;
    // Copies the raw byte, as the filler may be no valid value of the flag's own type and must not
    // be read as one.
    std::memcpy(&byte, &flag, sizeof byte);
    return byte;
}

std::string Outputs::Describe() const {
    // A field left out of this text would go unnoticed where two results are compared by it.
    std::string text = "text1=[" + text1 + "] text2=[" + text2 +
                       "] number=" + std::to_string(number) +
                       " flag=" + std::to_string(FlagByte()) + " hosts=";
    for (const auto& host : hosts) {
        text +=
            "{" + host.strIp + "|" + host.strMac + "|" + host.strName + "|" + host.strType + "}";
    }
    return text;
}

const std::vector<ExportCase>& AllExports() {
    static const std::vector<ExportCase> exports = MakeExports();
    return exports;
}

const ExportCase& ExportNamed(const std::string& name) {
    for (const auto& entry : AllExports()) {
        if (name == entry.name) return entry;
    }
    // Throwing makes a misspelt name stop the test at once instead of running it with some other
    // case.
    throw std::out_of_range("no export case " + name);
}

bool RequestsMatch(const std::vector<std::string>& expected,
                   const std::vector<std::string>& targets) {
    if (expected.size() != targets.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& want = expected[i];
        // back() needs text to look at, so a case must not list an empty target.
        const bool any_query = want.back() == '?';
        // The conditional binds looser than ||, so both tests before the colon belong to the form
        // case. "/userRpm/PPPoECfgRpm.htm?" accepts "/userRpm/PPPoECfgRpm.htm?a=1", but neither
        // the page without a '?' nor one with nothing after it.
        if (any_query ? targets[i].rfind(want, 0) != 0 || targets[i].size() == want.size()
                      : targets[i] != want) {
            return false;
        }
    }
    return true;
}

}  // namespace wr745n::testing
