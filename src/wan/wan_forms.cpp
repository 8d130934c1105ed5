#include "wan/wan_forms.h"

#include "frame/router_paths.h"
#include "http/form_encoding.h"
#include "wan/wan_pages.h"

namespace wr745n::wan {
namespace {

// The host name the router's own form submits is "TL-WR703N".
constexpr char kDynamicIpFields[] =
    "/userRpm/WanDynamicIpCfgRpm.htm?wan=0&wantype=0&mtu=1500&hostName=TL-WR703N";

// The router's PPPoE form wants a fixed word in its "confirm" field, not a
// repetition of the password.
constexpr char kPppoeConfirmValue[] = "moonbeam";

}  // namespace

std::string BuildDynamicIpForm() {
    std::string form = kDynamicIpFields;
    form += kSaveField;
    return form;
}

std::string BuildStaticIpForm(const StaticAddressing& addressing) {
    std::string form = "/userRpm/WanStaticIpCfgRpm.htm?wan=0&wantype=1&ip=";
    AppendFormValue(form, addressing.ip);
    form += "&mask=";
    AppendFormValue(form, addressing.mask);
    form += "&gateway=";
    AppendFormValue(form, addressing.gateway);
    form += "&mtu=1500&dnsserver=";
    AppendFormValue(form, addressing.dns1);
    form += "&dnsserver2=";
    AppendFormValue(form, addressing.dns2);
    form += kSaveField;
    return form;
}

std::string BuildPppoeForm(std::string_view account, std::string_view password) {
    std::string form = kPppoePage;
    form += "?wan=0&wantype=2&acc=";
    AppendFormValue(form, account);
    form += "&psw=";
    AppendFormValue(form, password);
    form += "&confirm=";
    form += kPppoeConfirmValue;
    form += "&specialDial=100&SecType=0&sta_ip=0.0.0.0&sta_mask=0.0.0.0&linktype=1&waittime=15";
    form += kSaveField;
    return form;
}

}  // namespace wr745n::wan
