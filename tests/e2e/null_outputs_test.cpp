// A null out-parameter is the caller's error: the call reaches no router and
// fails, where writing the answer would crash the host. IsDevice keeps its
// "always 0" and writes nothing.
#include <functional>

#include "router_test.h"

namespace wr745n::testing {
namespace {

using NullOutputsTest = RouterTest;

TEST_F(NullOutputsTest, EveryExportRefusesANullOutParameterWithoutARequest) {
    std::string text;
    struct Case {
        const char* what;
        std::function<int(Plugin&)> call;
        int result;
    };
    const std::string& a = kAddress;
    const std::string& u = kUser;
    const std::string& w = kPassword;
    const Case cases[] = {
        {"IsDevice", [&](Plugin& p) { return p.IsDevice(a, u, w, nullptr); }, 0},
        {"GetSoftwareVersion", [&](Plugin& p) { return p.GetSoftwareVersion(a, u, w, nullptr); },
         -1},
        {"GetHardwareVersion", [&](Plugin& p) { return p.GetHardwareVersion(a, u, w, nullptr); },
         -1},
        {"IsWifiEnable", [&](Plugin& p) { return p.IsWifiEnable(a, u, w, nullptr); }, -1},
        {"GetWifiSSID", [&](Plugin& p) { return p.GetWifiSSID(a, u, w, nullptr); }, -1},
        {"GetWifiChannel", [&](Plugin& p) { return p.GetWifiChannel(a, u, w, nullptr); }, -1},
        {"GetWifiEncry", [&](Plugin& p) { return p.GetWifiEncry(a, u, w, nullptr); }, -1},
        {"GetWifiPasswd", [&](Plugin& p) { return p.GetWifiPasswd(a, u, w, nullptr); }, -1},
        {"GetRouteWanStatus", [&](Plugin& p) { return p.GetRouteWanStatus(a, u, w, nullptr); }, -1},
        {"GetRouteWanIp", [&](Plugin& p) { return p.GetRouteWanIp(a, u, w, nullptr); }, -1},
        {"GetRouteWanMask", [&](Plugin& p) { return p.GetRouteWanMask(a, u, w, nullptr); }, -1},
        {"GetRouteWanGateway", [&](Plugin& p) { return p.GetRouteWanGateway(a, u, w, nullptr); },
         -1},
        {"GetRouteWanDNS, first null",
         [&](Plugin& p) { return p.GetRouteWanDNS(a, u, w, nullptr, &text); }, -1},
        {"GetRouteWanDNS, second null",
         [&](Plugin& p) { return p.GetRouteWanDNS(a, u, w, &text, nullptr); }, -1},
        {"GetRouteDialMode", [&](Plugin& p) { return p.GetRouteDialMode(a, u, w, nullptr); }, -1},
        {"GetRouteAccount, first null",
         [&](Plugin& p) { return p.GetRouteAccount(a, u, w, nullptr, &text); }, -1},
        {"GetRouteAccount, second null",
         [&](Plugin& p) { return p.GetRouteAccount(a, u, w, &text, nullptr); }, -1},
        {"GetHostList", [&](Plugin& p) { return p.GetHostList(a, u, w, nullptr); }, -1},
        {"GetLog", [&](Plugin& p) { return p.GetLog(a, u, w, nullptr); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text = "untouched";
        router->ClearRequests();
        EXPECT_EQ(c.call(plugin()), c.result);
        EXPECT_EQ(Targets(), std::vector<std::string>{});
        EXPECT_EQ(text, "untouched");
    }
}

}  // namespace
}  // namespace wr745n::testing
