#include "wireless/network_form.h"

#include <optional>

#include "device/commands.h"
#include "frame/message_box.h"
#include "frame/request_frame.h"
#include "frame/router_paths.h"
#include "http/form_encoding.h"
#include "wireless/wireless_pages.h"
#include "wireless/wireless_queries.h"

namespace wr745n::wireless {
namespace {

// The two tails differ only in "ap=1", whose absence switches the radio off.
constexpr char kOnTail[] =
    "&mode=5&chanWidth=2&ap=1&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
    "&keytext=";
constexpr char kOffTail[] =
    "&mode=5&chanWidth=2&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
    "&keytext=";

// "Wireless is not enabled!" in code page 936.
constexpr char kWirelessOffMessage[] = "\xCE\xDE\xCF\xDF\xCE\xB4\xC6\xF4\xD3\xC3\xA3\xA1";

// Name and channel changes need the radio on; a radio known to be off is
// refused with the router's own message. A flag that cannot be read says
// nothing about the radio, so the change stops without a message. `form` is
// empty when the value kept from the router could not be read: sending an
// empty name or channel 0 would overwrite the router's setting.
bool ChangeWhileOn(const Credentials& credentials, std::optional<bool> enabled,
                   const std::optional<std::string>& form) {
    if (!enabled) return false;
    if (!*enabled) {
        ShowMessage(kWirelessOffMessage);
        return false;
    }
    if (!form) return false;
    return device::RebootAfter(credentials, SendInOwnFrame(credentials, *form));
}

}  // namespace

std::string BuildNetworkForm(std::string_view ssid, int channel, bool enabled) {
    std::string form = kNetworkPage;
    form += "?ssid1=";
    AppendFormValue(form, ssid);
    form += "&channel=";
    form += std::to_string(channel);
    form += enabled ? kOnTail : kOffTail;
    form += kSaveField;
    return form;
}

bool SwitchRadio(const Credentials& credentials, bool on) {
    const std::optional<std::string> ssid = ReadNetworkName(credentials);
    const std::optional<int> channel = ReadChannel(credentials);
    if (!ssid || !channel) return false;
    return SendInOwnFrame(credentials, BuildNetworkForm(*ssid, *channel, on));
}

bool RenameNetwork(const Credentials& credentials, std::string_view ssid) {
    const std::optional<bool> enabled = IsRadioOn(credentials);
    const std::optional<int> channel = ReadChannel(credentials);
    return ChangeWhileOn(
        credentials, enabled,
        channel ? std::optional(BuildNetworkForm(ssid, *channel, true)) : std::nullopt);
}

bool ChangeChannel(const Credentials& credentials, int channel) {
    const std::optional<bool> enabled = IsRadioOn(credentials);
    const std::optional<std::string> ssid = ReadNetworkName(credentials);
    return ChangeWhileOn(
        credentials, enabled,
        ssid ? std::optional(BuildNetworkForm(*ssid, channel, true)) : std::nullopt);
}

}  // namespace wr745n::wireless
