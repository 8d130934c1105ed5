#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"
#include "wan_pages.h"

namespace wr745n::emulator {

// dhcpInf: 0 WAN port, 1 connection type, 2 "IP", 3 "mask", 4 "gateway",
// 5 MTU, 6 "host name", 7 "DNS 1", 8 "DNS 2".
std::string RenderDynamicIpPage(const RouterState& state) {
    std::string array = JsArray("dhcpInf")
                            .Number(0)
                            .Number(state.wan_type)
                            .Quoted(state.wan_ip)
                            .Quoted(state.wan_mask)
                            .Quoted(state.wan_gateway)
                            .Number(1500)
                            .Quoted(state.model)
                            .Quoted(state.dns1)
                            .Quoted(state.dns2)
                            .Close();
    return HtmlPage(gbk::kDynamicIp, array);
}

// The addresses stay those the router holds; a real router would now ask
// its provider's DHCP server, which has no counterpart here.
std::optional<FormOutcome> HandleDynamicIpForm(FormFields& fields, RouterState& state) {
    fields.Expect("wan", "0");
    fields.Expect("wantype", "0");
    auto mtu = fields.TakeNumber("mtu", 576, 1500);
    fields.Take("hostName");
    fields.Expect("Save", gbk::kSave);
    if (fields.Problem()) return std::nullopt;
    state.wan_type = 0;
    return FormOutcome{FormOutcome::Effect::None,
                       "WAN NOTICE Dynamic IP selected, MTU " + std::to_string(*mtu)};
}

}  // namespace wr745n::emulator
