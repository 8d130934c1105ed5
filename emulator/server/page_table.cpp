/*
 * Ties each path to the function that draws its page and, where the page takes input, the function
 * that applies its form. The request dispatcher looks a path up to decide whether a query string
 * is to be applied as a form, and again to draw the page from a copy of the router's state. The
 * table is a compile-time constant, so worker threads read it without a lock and pointers into it
 * stay valid for the whole run.
 */
#include "page_table.h"

#include <array>

#include "clients_pages.h"
#include "device_pages.h"
#include "wan_pages.h"
#include "wireless_pages.h"

namespace wr745n::emulator {
namespace {

// A null third field marks a page that only displays: a query string sent to the status page is
// ignored and the page is drawn as usual. The last text describes the form and is empty for such
// pages. Paths must stay unique, because the lookup stops at the first match.
constexpr std::array kPages = {
    RouterPage{"/", RenderStartPage, nullptr, "start page: the model name in its title and script",
               ""},
    RouterPage{"/userRpm/StatusRpm.htm", RenderStatusPage, nullptr,
               "firmware and hardware versions; WAN link, connection type, address, mask, "
               "gateway and DNS servers",
               ""},
    RouterPage{"/userRpm/SysRebootRpm.htm", RenderRebootPage, HandleReboot, "the reboot button",
               "Reboot: reboots the router (a log entry; --reboot-downtime-ms applies)"},
    RouterPage{"/userRpm/RestoreDefaultCfgRpm.htm", RenderFactoryResetPage, HandleFactoryReset,
               "the factory reset button",
               "RestoreFactory: back to the starting state, then a reboot"},
    RouterPage{"/userRpm/WlanNetworkRpm.htm", RenderWirelessNetworkPage, HandleWirelessNetworkForm,
               "wireless network on or off, network name, channel",
               "ssid1, channel 0-13, ap=1 or no ap: network name, channel, on or off"},
    RouterPage{"/userRpm/WlanSecurityRpm.htm", RenderWirelessSecurityPage,
               HandleWirelessSecurityForm,
               "security on or off, type (WEP or pre-shared key), key option, passphrase, "
               "WEP key 1",
               "secType 0, 1 or 3, pskSecOpt 1-3, pskSecret, key1: no security, a WEP key, "
               "or a pre-shared key and its option"},
    RouterPage{"/userRpm/WanDynamicIpCfgRpm.htm", RenderDynamicIpPage, HandleDynamicIpForm,
               "connection type, WAN address, mask, gateway, DNS servers",
               "wantype=0, mtu: selects dynamic IP (the addresses stay)"},
    RouterPage{"/userRpm/WanStaticIpCfgRpm.htm", RenderStaticIpPage, HandleStaticIpForm,
               "connection type, WAN address, mask, gateway, DNS servers",
               "wantype=1, ip, mask, gateway, mtu, dnsserver, dnsserver2: selects static IP "
               "with these addresses"},
    RouterPage{"/userRpm/PPPoECfgRpm.htm", RenderPppoePage, HandlePppoeForm,
               "connection type, PPPoE account and password",
               "wantype=2, acc, psw: selects PPPoE with this account"},
    RouterPage{"/userRpm/AssignedIpAddrListRpm.htm", RenderHostListPage, nullptr,
               "hosts holding a DHCP lease: name, MAC, IP address, lease time", ""},
    RouterPage{"/userRpm/WlanStationRpm.htm", RenderStationPage, nullptr,
               "wireless stations: MAC address and packet counts", ""},
    RouterPage{"/userRpm/SystemLogRpm.htm", RenderLogPage, nullptr, "system log, oldest first", ""},
};

}  // namespace

const RouterPage* FindRouterPage(std::string_view path) {
    // The loop must bind by reference, since the address returned has to be that of the table's
    // own element and not of a loop copy. The comparison is exact, case included.
    for (const auto& page : kPages) {
        if (page.path == path) return &page;
    }
    return nullptr;
}

// The span views the table itself; nothing is copied.
std::span<const RouterPage> RouterPages() { return kPages; }

}  // namespace wr745n::emulator
