#include "clients_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {

// hostList holds four elements per wireless station, one station per line:
// "MAC", connection state, packets received, packets sent. wlanHostPara
// follows with the station count and the elements per station.
std::string RenderStationPage(const RouterState& state) {
    JsArray list("hostList");
    long long stations = 0;
    for (const auto& client : state.clients) {
        if (!client.wireless) continue;
        list.Line("\"" + client.mac + "\", 5, 1200, 900");
        ++stations;
    }
    std::string script = list.Close();
    script += JsArray("wlanHostPara").Number(stations).Number(4).Close();
    return HtmlPage(gbk::kHostStatus, script);
}

}  // namespace wr745n::emulator
