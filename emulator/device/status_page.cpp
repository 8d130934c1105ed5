#include "device_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {
namespace {

// statusPara, element by element:
//   0 LAN present, 1 WAN port count, 2 wireless present, 3 refresh seconds,
//   4 seconds since start, 5 "firmware version", 6 "hardware version",
//   7 reserved; closed by 0,0.
std::string StatusArray(const RouterState& state) {
    return JsArray("statusPara")
        .Number(1)
        .Number(1)
        .Number(1)
        .Number(5)
        .Number(1000)
        .Quoted(state.firmware)
        .Quoted(state.hardware)
        .Number(0)
        .Close();
}

// lanPara: 0 "LAN MAC", 1 "LAN IP", 2 "LAN mask".
std::string LanArray() {
    return JsArray("lanPara")
        .Quoted("00-1A-2B-00-00-01")
        .Quoted("192.168.1.1")
        .Quoted("255.255.255.0")
        .Close();
}

// wanPara, element by element (commas counted from the declaration):
//   0 WAN port, 1 "WAN MAC", 2 "IP", 3 connection type (0 dynamic, 1 static,
//   2 PPPoE), 4 "mask", 5 MTU flag, 6 address source, 7 "gateway",
//   8 connect button, 9 disconnect button, 10 DNS flag followed on the same
//   line by 11 "dns1,dns2" (one element holding a comma, so every later
//   element sits one comma further on), 12 secondary connection,
//   13 "secondary IP", 14 "secondary mask", 15 uptime, 16 idle time,
//   17 "service name", 18 dial status, 19 link status (1 up), 20 reserved.
std::string WanArray(const RouterState& state) {
    return JsArray("wanPara")
        .Number(1)
        .Quoted("00-1A-2B-00-00-02")
        .Quoted(state.wan_ip)
        .Number(state.wan_type)
        .Quoted(state.wan_mask)
        .Number(0)
        .Number(0)
        .Quoted(state.wan_gateway)
        .Number(1)
        .Number(0)
        .Line("0, \"" + state.dns1 + " , " + state.dns2 + "\"")
        .Number(0)
        .Quoted("0.0.0.0")
        .Quoted("0.0.0.0")
        .Number(0)
        .Number(0)
        .Quoted("")
        .Number(0)
        .Number(state.wan_link_up ? 1 : 0)
        .Number(0)
        .Close();
}

}  // namespace

std::string RenderStatusPage(const RouterState& state) {
    return HtmlPage(gbk::kRunningStatus, StatusArray(state) + LanArray() + WanArray(state));
}

}  // namespace wr745n::emulator
