#include "gbk_labels.h"
#include "wireless_pages.h"

namespace wr745n::emulator {
namespace {

constexpr size_t kMaxSsidBytes = 32;
constexpr long long kHighestChannel = 13;  // 0 selects the channel automatically

}  // namespace

// The form carries name, channel and every other setting of the page; the
// field "ap" is present (as 1) exactly when the wireless network is on.
std::optional<FormOutcome> HandleWirelessNetworkForm(FormFields& fields, RouterState& state) {
    std::string ssid = fields.Take("ssid1");
    auto channel = fields.TakeNumber("channel", 0, kHighestChannel);
    auto ap = fields.TakeOptional("ap");
    fields.Expect("mode", "5");
    fields.Expect("chanWidth", "2");
    fields.Expect("broadcast", "2");
    fields.Expect("brlssid", "");
    fields.Expect("brlbssid", "");
    fields.Expect("keytype", "1");
    fields.Expect("wepindex", "1");
    fields.Expect("authtype", "1");
    fields.Expect("keytext", "");
    fields.Expect("Save", gbk::kSave);
    if (ap && *ap != "1") fields.Fail("field ap is \"" + *ap + "\", expected \"1\"");
    if (ssid.empty()) fields.Fail("empty ssid1");
    if (ssid.size() > kMaxSsidBytes) fields.Fail("ssid1 longer than 32 bytes");
    if (fields.Problem()) return std::nullopt;

    state.ssid = ssid;
    state.channel = static_cast<int>(*channel);
    state.wifi_enabled = ap.has_value();
    return FormOutcome{FormOutcome::Effect::None,
                       "WIRELESS NOTICE Wireless settings saved: channel " +
                           std::to_string(*channel) + (ap ? ", on" : ", off")};
}

}  // namespace wr745n::emulator
