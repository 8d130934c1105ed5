// wifi and its changes.
#include "commands/handlers.h"
#include "commands/module_reads.h"
#include "commands/wireless_advice.h"
#include "core/host_library.h"
#include "core/router_names.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

namespace {

// The network form is refused while the wireless network is off; say so
// instead of a bare failure.
std::string OffHint(const CommandContext& c) {
    bool enabled = true;
    if (Read(c, kWirelessOnRead, &enabled) == nullptr && !enabled) {
        return WirelessOffAdvice(c.login.address);
    }
    return {};
}

CommandResult SwitchWireless(const CommandContext& c, bool on) {
    if (c.module.SetWifiEnable(c.login.address, c.login.user, c.login.password, on) != 0) {
        return Failed(
            {}, on ? "switching the wireless network on" : "switching the wireless network off");
    }
    return Done({}, on ? "wireless network switched on" : "wireless network switched off");
}

}  // namespace

CommandResult RunWifi(const Invocation&, const CommandContext& c) {
    CommandResult result;
    auto& fields = result.report.fields;

    bool enabled = false;
    if (const char* failed = Read(c, kWirelessOnRead, &enabled)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(WirelessOnField(enabled));

    std::string ssid;
    if (const char* failed = Read(c, kNetworkNameRead, &ssid)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(RouterTextField(kNetworkName, ssid));

    int channel = 0;
    if (const char* failed = Read(c, kChannelRead, &channel)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(NumberField(kChannel, channel));

    // The export leaves the mode alone when the page shows none it knows.
    int mode = -1;
    if (const char* failed = Read(c, kSecurityModeRead, &mode)) {
        return Failed(std::move(result), failed);
    }
    fields.push_back(SecurityField(mode));

    if (!c.show_secrets) {
        fields.push_back(HiddenField(kWirelessKey));
    } else {
        std::string key;
        if (const char* failed = Read(c, kWirelessKeyRead, &key)) {
            return Failed(std::move(result), failed);
        }
        fields.push_back(RouterTextField(kWirelessKey, key));
    }
    return Done(std::move(result));
}

CommandResult RunWifiOn(const Invocation&, const CommandContext& c) {
    return SwitchWireless(c, true);
}

CommandResult RunWifiOff(const Invocation&, const CommandContext& c) {
    return SwitchWireless(c, false);
}

CommandResult RunWifiName(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    if (c.module.SetWifiSSID(l.address, l.user, l.password, invocation.text.c_str()) != 0) {
        return Failed({}, "setting the network name", OffHint(c));
    }
    return Done({}, "network name set to " + invocation.shown_text);
}

CommandResult RunWifiChannel(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    if (c.module.SetWifiChannel(l.address, l.user, l.password, invocation.number) != 0) {
        return Failed({}, "setting the channel", OffHint(c));
    }
    return Done({}, "channel set to " + std::to_string(invocation.number));
}

CommandResult RunWifiSecurity(const Invocation& invocation, const CommandContext& c) {
    const RouterLogin& l = c.login;
    if (c.module.SetWifiEncry(l.address, l.user, l.password, invocation.number,
                              c.new_secret.c_str()) != 0) {
        return Failed({}, "setting the security mode");
    }
    return Done({}, "security mode set to " + SecurityModeName(invocation.number));
}

// SetWifiPasswd keeps the mode it reads. The tool reads it first: a key
// that does not fit the mode is not sent, and without security the module
// refuses (and restarts the router all the same), which the router's state
// explains; asked afterwards, the restarting router would look unreachable.
// A router whose mode cannot be read is not asked to take a key at all.
CommandResult RunWifiKey(const Invocation&, const CommandContext& c) {
    const RouterLogin& l = c.login;
    int mode = -1;  // left alone when the page shows no mode the module knows
    if (const char* failed = Read(c, kSecurityModeRead, &mode)) return Failed({}, failed);
    CommandResult result;
    const std::string misfit = KeyMisfit(l.address, mode, c.new_secret);
    if (!misfit.empty()) {
        result.diagnosis =
            Diagnosis{FailureKind::OperationFailed, "setting the key: nothing was sent: " + misfit};
        return Failed(std::move(result), "setting the key");
    }
    if (c.module.SetWifiPasswd(l.address, l.user, l.password, c.new_secret.c_str()) != 0) {
        if (!KeyKindOf(mode)) {
            result.diagnosis =
                Diagnosis{FailureKind::OperationFailed,
                          "setting the key was refused: " + NoSecurityAdvice(l.address) +
                              "; the router reboots all the same"};
        }
        return Failed(std::move(result), "setting the key");
    }
    return Done({}, "key set");
}

}  // namespace wr745n::ctl
