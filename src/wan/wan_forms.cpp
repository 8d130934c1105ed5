#include "wan/wan_forms.h"

#include "http/form_encoding.h"

namespace wr745n::wan {
namespace {

// The router's PPPoE form wants a fixed word in its "confirm" field, not a
// repetition of the password.
constexpr char kPppoeConfirmValue[] = "moonbeam";

}  // namespace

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
    form += "&Save=%B1%A3+%B4%E6";
    return form;
}

std::string BuildPppoeForm(std::string_view account, std::string_view password) {
    std::string form = "/userRpm/PPPoECfgRpm.htm?wan=0&wantype=2&acc=";
    AppendFormValue(form, account);
    form += "&psw=";
    AppendFormValue(form, password);
    form += "&confirm=";
    form += kPppoeConfirmValue;
    form +=
        "&specialDial=100&SecType=0&sta_ip=0.0.0.0&sta_mask=0.0.0.0&linktype=1&waittime=15"
        "&Save=%B1%A3+%B4%E6";
    return form;
}

}  // namespace wr745n::wan
