// One call of each of the 26 exports, with arguments that make it do its
// whole work on a router in its default state (no refusal, nothing that
// leaves the router different from how the next round expects it), and the
// fewest requests and TCP connections the module's rules allow for it: one
// connection per export run, its own and every export it calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugin.h"

namespace wr745n::bench {

struct ExportCall {
    const char* name;
    std::function<int(testing::Plugin&)> call;
    size_t min_requests;
    size_t min_connections;
};

inline std::vector<ExportCall> AllExportCalls(const std::string& address, const std::string& user,
                                              const std::string& password) {
    const std::string a = address, u = user, p = password;
    std::vector<ExportCall> calls = {
        {"GetHardwareVersion",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetHardwareVersion(a, u, p, &s);
         },
         1, 1},
        {"GetHostList",
         [=](testing::Plugin& m) {
             std::vector<HostInfo> v;
             return m.GetHostList(a, u, p, &v);
         },
         2, 1},
        {"GetLog",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetLog(a, u, p, &s);
         },
         1, 1},
        {"GetRouteAccount",
         [=](testing::Plugin& m) {
             std::string s, t;
             return m.GetRouteAccount(a, u, p, &s, &t);
         },
         1, 1},
        {"GetRouteDialMode",
         [=](testing::Plugin& m) {
             int n = 0;
             return m.GetRouteDialMode(a, u, p, &n);
         },
         1, 1},
        {"GetRouteWanDNS",
         [=](testing::Plugin& m) {
             std::string s, t;
             return m.GetRouteWanDNS(a, u, p, &s, &t);
         },
         1, 1},
        {"GetRouteWanGateway",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetRouteWanGateway(a, u, p, &s);
         },
         1, 1},
        {"GetRouteWanIp",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetRouteWanIp(a, u, p, &s);
         },
         1, 1},
        {"GetRouteWanMask",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetRouteWanMask(a, u, p, &s);
         },
         1, 1},
        {"GetRouteWanStatus",
         [=](testing::Plugin& m) {
             bool b = false;
             return m.GetRouteWanStatus(a, u, p, &b);
         },
         1, 1},
        {"GetSoftwareVersion",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetSoftwareVersion(a, u, p, &s);
         },
         1, 1},
        {"GetWifiChannel",
         [=](testing::Plugin& m) {
             int n = 0;
             return m.GetWifiChannel(a, u, p, &n);
         },
         1, 1},
        {"GetWifiEncry",
         [=](testing::Plugin& m) {
             int n = 0;
             return m.GetWifiEncry(a, u, p, &n);
         },
         1, 1},
        {"GetWifiPasswd",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetWifiPasswd(a, u, p, &s);
         },
         1, 1},
        {"GetWifiSSID",
         [=](testing::Plugin& m) {
             std::string s;
             return m.GetWifiSSID(a, u, p, &s);
         },
         1, 1},
        {"IsDevice",
         [=](testing::Plugin& m) {
             bool b = false;
             m.IsDevice(a, u, p, &b);
             return b ? 0 : -1;
         },
         1, 1},
        {"IsWifiEnable",
         [=](testing::Plugin& m) {
             bool b = false;
             return m.IsWifiEnable(a, u, p, &b);
         },
         1, 1},
        // Resets the router to its default state, which every other call expects anyway.
        {"ManagementDevice", [=](testing::Plugin& m) { return m.ManagementDevice(a, u, p); }, 1, 1},
        {"RebootDevice", [=](testing::Plugin& m) { return m.RebootDevice(a, u, p); }, 1, 1},
        // The form, then the reboot.
        {"SetRouteAccount",
         [=](testing::Plugin& m) { return m.SetRouteAccount(a, u, p, "user@isp", "isp-secret"); },
         2, 2},
        // Five queries, the form, the reboot. Mode 1 (dynamic IP) is the default type.
        {"SetRouteDialMode", [=](testing::Plugin& m) { return m.SetRouteDialMode(a, u, p, 1); }, 7,
         7},
        // Two queries, the form, the reboot.
        {"SetWifiChannel", [=](testing::Plugin& m) { return m.SetWifiChannel(a, u, p, 6); }, 4, 4},
        // Two queries, the form; no reboot.
        {"SetWifiEnable", [=](testing::Plugin& m) { return m.SetWifiEnable(a, u, p, true); }, 3, 3},
        // The form, the reboot.
        {"SetWifiEncry",
         [=](testing::Plugin& m) { return m.SetWifiEncry(a, u, p, 4, "correct-horse"); }, 2, 2},
        // One query, the form, the reboot.
        {"SetWifiPasswd",
         [=](testing::Plugin& m) { return m.SetWifiPasswd(a, u, p, "correct-horse"); }, 3, 3},
        // Two queries, the form, the reboot.
        {"SetWifiSSID", [=](testing::Plugin& m) { return m.SetWifiSSID(a, u, p, "Office"); }, 4, 4},
    };
    return calls;
}

}  // namespace wr745n::bench
