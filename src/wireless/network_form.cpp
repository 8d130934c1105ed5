#include "wireless/network_form.h"

#include "device/commands.h"
#include "http/form_encoding.h"
#include "frame/message_box.h"
#include "frame/request_frame.h"
#include "wireless/wireless_queries.h"

namespace wr745n::wireless {
namespace {

constexpr char kFormStart[] = "/userRpm/WlanNetworkRpm.htm?ssid1=";
// The two tails differ only in "ap=1", whose absence switches the radio off.
constexpr char kOnTail[] =
    "&mode=5&chanWidth=2&ap=1&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
    "&keytext=&Save=%B1%A3+%B4%E6";
constexpr char kOffTail[] =
    "&mode=5&chanWidth=2&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
    "&keytext=&Save=%B1%A3+%B4%E6";

// "Wireless is not enabled!" in code page 936.
constexpr char kWirelessOffMessage[] = "\xCE\xDE\xCF\xDF\xCE\xB4\xC6\xF4\xD3\xC3\xA3\xA1";

int SendNetworkForm(const Credentials& credentials, std::string_view ssid, int channel,
                    bool enabled) {
    RequestFrame frame(credentials);
    return frame.SendCommand(BuildNetworkForm(ssid, channel, enabled));
}

// Name and channel changes need the radio on; a flag that cannot be read
// counts as off. A kept value that cannot be read stops the change, since
// sending an empty name or channel 0 would overwrite the router's setting.
int ChangeWhileOn(const Credentials& credentials, bool enabled, bool enabled_known,
                  bool kept_value_known, std::string_view ssid, int channel) {
    if (!enabled_known || !enabled) {
        ShowMessage(kWirelessOffMessage);
        return -1;
    }
    if (!kept_value_known) return -1;
    const int result = SendNetworkForm(credentials, ssid, channel, true);
    device::RebootDevice(credentials);
    return result;
}

}  // namespace

std::string BuildNetworkForm(std::string_view ssid, int channel, bool enabled) {
    std::string form = kFormStart;
    AppendFormValue(form, ssid);
    form += "&channel=";
    form += std::to_string(channel);
    form += enabled ? kOnTail : kOffTail;
    return form;
}

int SetWifiEnable(const Credentials& credentials, bool enable) {
    std::string ssid;
    int channel = 0;
    const bool ssid_known = GetWifiSSID(credentials, &ssid) == 0;
    const bool channel_known = GetWifiChannel(credentials, &channel) == 0;
    if (!ssid_known || !channel_known) return -1;
    return SendNetworkForm(credentials, ssid, channel, enable);
}

int SetWifiSSID(const Credentials& credentials, std::string_view ssid) {
    bool enabled = false;
    int channel = 0;
    const bool enabled_known = IsWifiEnable(credentials, &enabled) == 0;
    const bool channel_known = GetWifiChannel(credentials, &channel) == 0;
    return ChangeWhileOn(credentials, enabled, enabled_known, channel_known, ssid, channel);
}

int SetWifiChannel(const Credentials& credentials, int channel) {
    bool enabled = false;
    std::string ssid;
    const bool enabled_known = IsWifiEnable(credentials, &enabled) == 0;
    const bool ssid_known = GetWifiSSID(credentials, &ssid) == 0;
    return ChangeWhileOn(credentials, enabled, enabled_known, ssid_known, ssid, channel);
}

}  // namespace wr745n::wireless
