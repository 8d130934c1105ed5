#include "clients_pages.h"
#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"

namespace wr745n::emulator {

// DHCPDynList holds four elements per client, one client per line:
// "name", "MAC", "IP", "lease time". DHCPDynPara follows with the client
// count and the elements per client.
std::string RenderHostListPage(const RouterState& state) {
    JsArray list("DHCPDynList");
    for (const auto& client : state.clients) {
        list.Line("\"" + client.name + "\", \"" + client.mac + "\", \"" + client.ip + "\", \"" +
                  client.lease + "\"");
    }
    std::string script = list.Close();
    script += JsArray("DHCPDynPara")
                  .Number(static_cast<long long>(state.clients.size()))
                  .Number(4)
                  .Close();
    return HtmlPage(gbk::kDhcpClientList, script);
}

}  // namespace wr745n::emulator
