#include "page_table.h"

#include <array>

#include "clients_pages.h"
#include "device_pages.h"
#include "wan_pages.h"
#include "wireless_pages.h"

namespace wr745n::emulator {
namespace {

constexpr std::array kPages = {
    RouterPage{"/", RenderStartPage, nullptr},
    RouterPage{"/userRpm/StatusRpm.htm", RenderStatusPage, nullptr},
    RouterPage{"/userRpm/SysRebootRpm.htm", RenderRebootPage, HandleReboot},
    RouterPage{"/userRpm/RestoreDefaultCfgRpm.htm", RenderFactoryResetPage, HandleFactoryReset},
    RouterPage{"/userRpm/WlanNetworkRpm.htm", RenderWirelessNetworkPage, HandleWirelessNetworkForm},
    RouterPage{"/userRpm/WlanSecurityRpm.htm", RenderWirelessSecurityPage,
               HandleWirelessSecurityForm},
    RouterPage{"/userRpm/WanDynamicIpCfgRpm.htm", RenderDynamicIpPage, HandleDynamicIpForm},
    RouterPage{"/userRpm/WanStaticIpCfgRpm.htm", RenderStaticIpPage, HandleStaticIpForm},
    RouterPage{"/userRpm/PPPoECfgRpm.htm", RenderPppoePage, HandlePppoeForm},
    RouterPage{"/userRpm/AssignedIpAddrListRpm.htm", RenderHostListPage, nullptr},
    RouterPage{"/userRpm/WlanStationRpm.htm", RenderStationPage, nullptr},
    RouterPage{"/userRpm/SystemLogRpm.htm", RenderLogPage, nullptr},
};

}  // namespace

const RouterPage* FindRouterPage(std::string_view path) {
    for (const auto& page : kPages) {
        if (page.path == path) return &page;
    }
    return nullptr;
}

}  // namespace wr745n::emulator
