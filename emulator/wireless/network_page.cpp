#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"
#include "wireless_pages.h"

namespace wr745n::emulator {

// wlanPara of the network page, element by element:
//   0 SSID count, 1 "wireless MAC", 2 region, 3 "SSID", 4 "second SSID",
//   5 mode (5: b/g/n mixed), 6 channel width, 7 SSID broadcast,
//   8 wireless on (1) or off (0), 9 bridge (WDS) on, 10 channel,
//   11 highest channel, 12 "bridged SSID", 13 "bridged BSSID", 14 key type,
//   15 WEP index, 16 authentication type, 17 "bridge key".
std::string RenderWirelessNetworkPage(const RouterState& state) {
    std::string array = JsArray("wlanPara")
                            .Number(1)
                            .Quoted("00-1A-2B-00-00-03")
                            .Number(101)
                            .Quoted(state.ssid)
                            .Quoted("")
                            .Number(5)
                            .Number(2)
                            .Number(1)
                            .Number(state.wifi_enabled ? 1 : 0)
                            .Number(0)
                            .Number(state.channel)
                            .Number(13)
                            .Quoted("")
                            .Quoted("")
                            .Number(1)
                            .Number(1)
                            .Number(1)
                            .Quoted("")
                            .Close();
    return HtmlPage(gbk::kWirelessBasic, array);
}

}  // namespace wr745n::emulator
