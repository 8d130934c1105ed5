// What the wireless changes would send: the network form carries the name,
// the channel and the on/off state together, so each change reads the
// values it keeps first; the security form carries the mode and its key.
#include <optional>
#include <string>

#include "commands/change_description.h"
#include "commands/handlers.h"
#include "commands/module_reads.h"
#include "commands/wireless_advice.h"
#include "core/host_library.h"
#include "core/router_names.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

namespace {

constexpr const char* kNetworkForm = "wireless network form";
constexpr const char* kSecurityForm = "wireless security form";

ChangeDescription ReadFailed(ChangeDescription change, const char* step) {
    change.failed_step = step;
    return change;
}

// SetWifiEnable reads the name and the channel and sends them back; it
// neither refuses nor reboots.
ChangeDescription DescribeSwitch(const CommandContext& c, bool on) {
    ChangeDescription change{kNetworkForm, {}, false, {}, {}};
    std::string ssid;
    int channel = 0;
    const char* failed = Read(c, kNetworkNameRead, &ssid);
    if (failed == nullptr) failed = Read(c, kChannelRead, &channel);
    if (failed != nullptr) return ReadFailed(std::move(change), failed);
    change.values = {KeptField(RouterTextField(kNetworkName, ssid)),
                     KeptField(NumberField(kChannel, channel)), WirelessOnField(on)};
    return change;
}

// SetWifiSSID and SetWifiChannel read the on/off state and the one of the
// name and the channel that they keep (the other is `name` or `channel`),
// refuse while the network is off, and reboot after sending. `step` is
// the change, for the refusal.
ChangeDescription DescribeWhileOn(const CommandContext& c, const std::optional<std::string>& name,
                                  std::optional<int> channel, const char* step) {
    ChangeDescription change{kNetworkForm, {}, false, {}, {}};
    bool enabled = false;
    std::string ssid = name.value_or(std::string());
    int number = channel.value_or(0);
    const char* failed = Read(c, kWirelessOnRead, &enabled);
    if (failed == nullptr) {
        failed = name ? Read(c, kChannelRead, &number) : Read(c, kNetworkNameRead, &ssid);
    }
    if (failed != nullptr) return ReadFailed(std::move(change), failed);
    const Field name_field = RouterTextField(kNetworkName, ssid);
    const Field channel_field = NumberField(kChannel, number);
    change.values = {name ? name_field : KeptField(name_field),
                     channel ? channel_field : KeptField(channel_field),
                     KeptField(WirelessOnField(enabled))};
    if (!enabled) {
        change.failed_step = step;
        change.refusal = WirelessOffAdvice(c.login.address);
        return change;
    }
    change.reboots = true;
    return change;
}

}  // namespace

ChangeDescription DescribeWifiOn(const Invocation&, const CommandContext& c) {
    return DescribeSwitch(c, true);
}

ChangeDescription DescribeWifiOff(const Invocation&, const CommandContext& c) {
    return DescribeSwitch(c, false);
}

ChangeDescription DescribeWifiName(const Invocation& invocation, const CommandContext& c) {
    return DescribeWhileOn(c, invocation.text, std::nullopt, "setting the network name");
}

ChangeDescription DescribeWifiChannel(const Invocation& invocation, const CommandContext& c) {
    return DescribeWhileOn(c, std::nullopt, invocation.number, "setting the channel");
}

// SetWifiEncry reads nothing and always reboots.
ChangeDescription DescribeWifiSecurity(const Invocation& invocation, const CommandContext&) {
    ChangeDescription change{kSecurityForm, {SecurityField(invocation.number)}, true, {}, {}};
    if (invocation.number != 0) change.values.push_back(SentSecretField(kWirelessKey));
    return change;
}

// SetWifiPasswd keeps the mode it reads; a network without security (or
// with a mode it does not know) is refused, and the router reboots either
// way. A key that does not fit the mode is not sent at all.
ChangeDescription DescribeWifiKey(const Invocation&, const CommandContext& c) {
    const RouterLogin& l = c.login;
    ChangeDescription change{kSecurityForm, {}, true, {}, {}};
    int mode = -1;  // left alone when the page shows no mode the module knows
    if (const char* failed = Read(c, kSecurityModeRead, &mode)) {
        return ReadFailed(std::move(change), failed);
    }
    change.values = {KeptField(SecurityField(mode)), SentSecretField(kWirelessKey)};
    if (!KeyKindOf(mode)) {
        change.failed_step = "setting the key";
        change.refusal = NoSecurityAdvice(l.address);
    } else if (std::string misfit = KeyMisfit(l.address, mode, c.new_secret); !misfit.empty()) {
        // The tool itself keeps such a key back: nothing is sent, nothing restarts.
        change.failed_step = "setting the key";
        change.refusal = std::move(misfit);
        change.reboots = false;
    }
    return change;
}

}  // namespace wr745n::ctl
