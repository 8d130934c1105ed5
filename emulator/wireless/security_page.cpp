#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"
#include "wireless_pages.h"

namespace wr745n::emulator {
namespace {

// Security type as the page numbers it: 1 WEP, 2 enterprise, 3 pre-shared
// key. A router without security keeps showing the pre-shared key type.
int SecurityType(int mode) {
    if (mode == 1) return 1;
    if (mode == 0 || (mode >= 2 && mode <= 4)) return 3;
    return 2;
}

// The pre-shared key option: 331 WPA, 332 WPA2, 333 automatic.
int PskOption(int mode) { return mode == 2 ? 331 : mode == 3 ? 332 : 333; }

}  // namespace

// wlanPara of the security page, element by element:
//   0 wireless present, 1 security on (1) or off (0), 2 security type,
//   3 pre-shared key option, 4 PSK cipher, 5 group key interval,
//   6 enterprise option, 7 enterprise cipher, 8 RADIUS port, 9 "passphrase",
//   10 "RADIUS server", 11 "RADIUS secret", 12 enterprise key interval,
//   13 WEP option, 14 WEP key format, 15 selected WEP key, 16 "WEP key 1",
//   17 WEP key 1 length code, then keys 2 to 4 with their length codes.
std::string RenderWirelessSecurityPage(const RouterState& state) {
    int mode = state.encryption_mode;
    std::string array = JsArray("wlanPara")
                            .Number(1)
                            .Number(mode == 0 ? 0 : 1)
                            .Number(SecurityType(mode))
                            .Number(PskOption(mode))
                            .Number(3)
                            .Number(86400)
                            .Number(3)
                            .Number(1)
                            .Number(1812)
                            .Quoted(state.passphrase)
                            .Quoted("")
                            .Quoted("")
                            .Number(0)
                            .Number(3)
                            .Number(1)
                            .Number(1)
                            .Quoted(state.wep_key)
                            .Number(state.wep_key.empty() ? 0 : 5)
                            .Quoted("")
                            .Number(0)
                            .Quoted("")
                            .Number(0)
                            .Quoted("")
                            .Number(0)
                            .Close();
    return HtmlPage(gbk::kWirelessSecurity, array);
}

}  // namespace wr745n::emulator
