/*
 * Reads a router's settings through the module one call after another, stopping at the first that
 * fails, and converts between two numberings of the WAN connection types. A status-page type goes
 * through kDialModeOf to the number that SetRouteDialMode and the name table share. The way back,
 * from a name, tries each type in turn, so kDialModeOf stays the one place that relates the two
 * numberings.
 */
#include "router_settings.h"

#include <iterator>

#include "host_library.h"
#include "setting_names.h"
#include "wan_reads.h"

namespace wr745nctl {

namespace {

// Status-page type -> SetRouteDialMode's number, which the name table uses.
constexpr int kDialModeOf[] = {1, 0, 2};

}  // namespace

// Type 0 maps to dial mode 1, which is named "dynamic"; type 2 maps to 2, "pppoe". A number
// outside the table gives an empty name instead of reading past the array.
std::string WanTypeName(int router_type) {
    if (router_type < 0 || router_type >= static_cast<int>(std::size(kDialModeOf))) return {};
    return std::string(kConnectionTypes.Name(kDialModeOf[router_type]));
}

// For "static", type 0 gives "dynamic" and does not match, type 1 gives "static" and is returned.
int WanTypeNumber(const std::string& name) {
    for (int type = 0; type < static_cast<int>(std::size(kDialModeOf)); ++type) {
        if (WanTypeName(type) == name) return type;
    }
    return -1;
}

// An unread `wan_type` of -1 comes back as -1, so callers can pass it without checking it first.
int DialModeOf(int router_type) {
    return router_type >= 0 && router_type < static_cast<int>(std::size(kDialModeOf))
               ? kDialModeOf[router_type]
               : -1;
}

// Fields read before a failing step are already filled in when it returns, so `*s` is complete
// only when the returned step is empty.
std::string ReadRouterSettings(const CommandContext& context, RouterSettings* s) {
    const Module& m = context.module;
    const std::string& a = context.login.address;
    const std::string& u = context.login.user;
    const std::string& p = context.login.password;
    bool is_model = false;
    // Only `is_model` decides here, not the call's return value; it starts false, so a router
    // counts as the model only once the call has said so.
    m.IsDevice(a, u, p, &is_model);
    if (!is_model) return "recognising the device as a TL-WR745N";
    s->model = "TL-WR745N";
    std::string text;
    if (m.GetSoftwareVersion(a, u, p, &text) != 0) return "reading the firmware version";
    // `text` is reused for the hardware version, so it is converted before the next read.
    s->firmware = GbkToUtf8(text);
    if (m.GetHardwareVersion(a, u, p, &text) != 0) return "reading the hardware version";
    s->hardware = GbkToUtf8(text);
    if (m.IsWifiEnable(a, u, p, &s->enabled) != 0)
        return "reading whether the wireless network is on";
    if (m.GetWifiSSID(a, u, p, &s->name) != 0) return "reading the network name";
    if (m.GetWifiChannel(a, u, p, &s->channel) != 0) return "reading the channel";
    // The export leaves the mode alone when the page shows none it knows.
    s->security = -1;
    if (m.GetWifiEncry(a, u, p, &s->security) != 0) return "reading the security mode";
    if (m.GetWifiPasswd(a, u, p, &s->key) != 0) return "reading the key";
    if (m.GetRouteDialMode(a, u, p, &s->wan_type) != 0) return "reading the connection type";
    // Entry i of kWanAddressQueries fills `addresses[i]`: the table must keep the order address,
    // mask, gateway and have no more than these three entries.
    std::string* addresses[] = {&s->ip, &s->mask, &s->gateway};
    for (size_t i = 0; i < std::size(kWanAddressQueries); ++i) {
        if ((m.*kWanAddressQueries[i].read)(a, u, p, addresses[i]) != 0) {
            return kWanAddressQueries[i].step;
        }
    }
    if (m.GetRouteWanDNS(a, u, p, &s->dns1, &s->dns2) != 0) return kReadingDns;
    if (m.GetRouteAccount(a, u, p, &s->account, &s->password) != 0) return kReadingAccount;
    return {};
}

}  // namespace wr745nctl
