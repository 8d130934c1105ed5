// What the wireless changes would send: the network form carries the name,
// the channel and the on/off state together, so each change reads the
// values it keeps first; the security form carries the mode and its key.
#include "commands/change_description.h"
#include "commands/handlers.h"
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
    const RouterLogin& l = c.login;
    ChangeDescription change{kNetworkForm, {}, false, {}, {}};
    std::string ssid;
    if (c.module.GetWifiSSID(l.address, l.user, l.password, &ssid) != 0) {
        return ReadFailed(std::move(change), "reading the network name");
    }
    int channel = 0;
    if (c.module.GetWifiChannel(l.address, l.user, l.password, &channel) != 0) {
        return ReadFailed(std::move(change), "reading the channel");
    }
    change.values = {KeptField(RouterTextField(kNetworkName, ssid)),
                     KeptField(NumberField(kChannel, channel)), WirelessOnField(on)};
    return change;
}

// SetWifiSSID and SetWifiChannel read the on/off state and the value they
// keep, refuse while the network is off, and reboot after sending.
ChangeDescription WhileOn(const CommandContext& c, ChangeDescription change, bool enabled,
                          const char* step) {
    if (!enabled) {
        change.values.push_back(KeptField(WirelessOnField(false)));
        change.failed_step = step;
        change.refusal = WirelessOffAdvice(c.login.address);
        return change;
    }
    change.values.push_back(KeptField(WirelessOnField(true)));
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
    const RouterLogin& l = c.login;
    ChangeDescription change{kNetworkForm, {}, false, {}, {}};
    bool enabled = false;
    if (c.module.IsWifiEnable(l.address, l.user, l.password, &enabled) != 0) {
        return ReadFailed(std::move(change), "reading whether the wireless network is on");
    }
    int channel = 0;
    if (c.module.GetWifiChannel(l.address, l.user, l.password, &channel) != 0) {
        return ReadFailed(std::move(change), "reading the channel");
    }
    change.values = {RouterTextField(kNetworkName, invocation.text),
                     KeptField(NumberField(kChannel, channel))};
    return WhileOn(c, std::move(change), enabled, "setting the network name");
}

ChangeDescription DescribeWifiChannel(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    ChangeDescription change{kNetworkForm, {}, false, {}, {}};
    bool enabled = false;
    if (c.module.IsWifiEnable(l.address, l.user, l.password, &enabled) != 0) {
        return ReadFailed(std::move(change), "reading whether the wireless network is on");
    }
    std::string ssid;
    if (c.module.GetWifiSSID(l.address, l.user, l.password, &ssid) != 0) {
        return ReadFailed(std::move(change), "reading the network name");
    }
    change.values = {KeptField(RouterTextField(kNetworkName, ssid)),
                     NumberField(kChannel, invocation.number)};
    return WhileOn(c, std::move(change), enabled, "setting the channel");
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
    if (c.module.GetWifiEncry(l.address, l.user, l.password, &mode) != 0) {
        return ReadFailed(std::move(change), "reading the security mode");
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
