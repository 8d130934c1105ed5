/*
 * Builds the static address page from the router's state and applies its submitted form to that
 * state. The handler reads the whole form, then checks the addresses as text, and writes the state
 * only when no problem is recorded, so a refused form changes nothing.
 */
#include "gbk_labels.h"
#include "html_page.h"
#include "ipv4_text.h"
#include "js_array.h"
#include "wan_pages.h"

namespace wr745n::emulator {

// staticIpInf: 0 WAN port, 1 connection type, 2 "IP", 3 "mask",
// 4 "gateway", 5 MTU, 6 "DNS 1", 7 "DNS 2".
std::string RenderStaticIpPage(const RouterState& state) {
    std::string array = JsArray("staticIpInf")
                            .Number(0)
                            .Number(state.wan_type)
                            .Quoted(state.wan_ip)
                            .Quoted(state.wan_mask)
                            .Quoted(state.wan_gateway)
                            .Number(1500)
                            .Quoted(state.dns1)
                            .Quoted(state.dns2)
                            .Close();
    return HtmlPage(gbk::kStaticIp, array);
}

std::optional<FormOutcome> HandleStaticIpForm(FormFields& fields, RouterState& state) {
    fields.Expect("wan", "0");
    fields.Expect("wantype", "1");
    std::string ip = fields.Take("ip");
    std::string mask = fields.Take("mask");
    std::string gateway = fields.Take("gateway");
    // The MTU is not stored: the page writes 1500 whatever was sent.
    fields.TakeNumber("mtu", 576, 1500);
    std::string dns1 = fields.Take("dnsserver");
    std::string dns2 = fields.Take("dnsserver2");
    fields.Expect("Save", gbk::kSave);
    for (const auto& [name, value] : {std::pair{"ip", ip}, {"mask", mask}, {"gateway", gateway}}) {
        if (!IsDottedIpv4(value))
            fields.Fail(std::string(name) + " is no IPv4 address: \"" + value + "\"");
    }
    if (ip == "0.0.0.0" || mask == "0.0.0.0") fields.Fail("ip and mask must not be 0.0.0.0");
    // A DNS server may be left empty: none.
    for (const auto& [name, value] : {std::pair{"dnsserver", dns1}, {"dnsserver2", dns2}}) {
        if (!value.empty() && !IsDottedIpv4(value))
            fields.Fail(std::string(name) + " is no IPv4 address");
    }
    if (fields.Problem()) return std::nullopt;

    state.wan_type = 1;
    state.wan_ip = ip;
    state.wan_mask = mask;
    state.wan_gateway = gateway;
    state.dns1 = dns1.empty() ? "0.0.0.0" : dns1;
    state.dns2 = dns2.empty() ? "0.0.0.0" : dns2;
    return FormOutcome{FormOutcome::Effect::None, "WAN NOTICE Static IP " + ip + " selected"};
}

}  // namespace wr745n::emulator
