/*
 * Holds what is particular to each setting: its place in the order, its names, whether its value
 * can be written, and how it is compared, shown, sent and read. A restore asks WhyNotRestorable
 * and SameSetting while planning, then calls ApplySetting and ReadSetting for each change and
 * SameSetting again to confirm it. The functions keep no state; the values live in two
 * RouterSettings, one from the backup and one that ReadSetting refreshes. A new Setting needs a
 * case in each switch and a place in both order arrays.
 */
#include "restore_settings.h"

#include <iterator>

#include "host_library.h"
#include "setting_fields.h"
#include "setting_names.h"
#include "wan_reads.h"

namespace wr745nctl {

namespace {

constexpr Setting kSwitchOnFirst[] = {Setting::Enabled,     Setting::Name,    Setting::Channel,
                                      Setting::Security,    Setting::Account, Setting::WanType,
                                      Setting::WanAddresses};
// For a backup with the network off: switching it off first would leave the name and channel
// unwritten, as the router takes them only while it is on.
constexpr Setting kSwitchOffAfter[] = {Setting::Name,        Setting::Channel, Setting::Security,
                                       Setting::Enabled,     Setting::Account, Setting::WanType,
                                       Setting::WanAddresses};

bool HasSpace(const std::string& text) { return text.find(' ') != std::string::npos; }

// Begins with a space because it is appended to its subject, as in "the name" or "the key".
constexpr const char* kSpaces =
    " holds spaces, which the router's pages never show: written, it could not be checked";

}  // namespace

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const Setting> RestoreOrder(const RouterSettings& file) {
    if (file.enabled) return kSwitchOnFirst;
    return kSwitchOffAfter;
}

const char* SettingKey(Setting setting) {
    switch (setting) {
        case Setting::Enabled:
            return kWirelessOn.key;
        case Setting::Name:
            return kNetworkName.key;
        case Setting::Channel:
            return kChannel.key;
        case Setting::Security:
            return kSecurity.key;
        case Setting::Account:
            return kPppoeAccount.key;
        case Setting::WanType:
            return kConnectionType.key;
        case Setting::WanAddresses:
            // One row stands for address, mask, gateway and both DNS servers, so none of the
            // single-value keys fits.
            return "wan_addresses";
    }
    return "";
}

const char* SettingLabel(Setting setting) {
    switch (setting) {
        case Setting::Enabled:
            return kWirelessOn.label;
        case Setting::Name:
            return kNetworkName.label;
        case Setting::Channel:
            return kChannel.label;
        case Setting::Security:
            // Mode and key share one label because one export writes them together.
            return "Security and key";
        case Setting::Account:
            return "PPPoE account and password";
        case Setting::WanType:
            return kConnectionType.label;
        case Setting::WanAddresses:
            return "WAN addresses and DNS";
    }
    return "";
}

// Decides whether a restore waits for the router to go down and come back before reading the
// value, and whether a dry run announces a restart. A wrong true here would make the restore wait
// for a restart that does not come and report a failure.
bool SettingReboots(Setting setting) {
    return setting != Setting::Enabled && setting != Setting::WanAddresses;
}

// The checks look only at the backup, not at the router, so a plan can be made before anything is
// sent.
std::string WhyNotRestorable(Setting setting, const RouterSettings& file) {
    switch (setting) {
        case Setting::Enabled:
            return {};
        case Setting::Name:
            // Bytes count here, not characters: the name is held in GBK, where a Chinese character
            // takes two, so sixteen of them fill the 32.
            if (file.name.empty() || file.name.size() > 32)
                return "a network name has 1 to 32 bytes";
            if (HasSpace(file.name)) return std::string("the name") + kSpaces;
            return {};
        case Setting::Channel:
            if (file.channel < 1 || file.channel > 13) return "the channel is not 1 to 13";
            return {};
        case Setting::Security:
            if (file.security == 1) {
                return "the plug-in reads no WEP key, so a WEP setting cannot be written back";
            }
            // This also catches the -1 that ReadSetting stores before it asks for the mode.
            if (file.security < 0 || file.security > 4) {
                return "the router showed a security mode the plug-in does not know";
            }
            // Mode 0 passes without a look at the key, just as SameSetting ignores the key for it.
            if (file.security == 0) return {};
            if (HasSpace(file.key)) return std::string("the key") + kSpaces;
            // Reached for modes 2 to 4 only; a key of 7 or 64 characters is turned down here
            // rather than sent.
            if (file.key.size() < 8 || file.key.size() > 63) {
                return "a pre-shared key has 8 to 63 characters";
            }
            return {};
        case Setting::Account:
            // Only spaces rule a value out, so an empty account or password passes.
            if (HasSpace(file.account) || HasSpace(file.password)) {
                return std::string("the account or its password") + kSpaces;
            }
            return {};
        case Setting::WanType:
            // ApplySetting sends the number DialModeOf gives without checking it, so an unknown
            // type has to be stopped here.
            if (DialModeOf(file.wan_type) < 0) return "the connection type is not known";
            return {};
        case Setting::WanAddresses:
            return "the plug-in sends a static connection with the addresses the router holds, "
                   "and the other types take theirs from the line: they cannot be written";
    }
    return {};
}

bool SameSetting(Setting setting, const RouterSettings& a, const RouterSettings& b) {
    switch (setting) {
        case Setting::Enabled:
            return a.enabled == b.enabled;
        case Setting::Name:
            return a.name == b.name;
        case Setting::Channel:
            return a.channel == b.channel;
        case Setting::Security:
            // Keys count only for modes above 0. Two settings at mode 0 are the same even when
            // their stored keys differ, while at mode 3 a different key makes a change.
            return a.security == b.security && (a.security <= 0 || a.key == b.key);
        case Setting::Account:
            // A difference in the password alone is a change, although ShownSetting then gives the
            // same text for both sides.
            return a.account == b.account && a.password == b.password;
        case Setting::WanType:
            return a.wan_type == b.wan_type;
        case Setting::WanAddresses:
            return a.ip == b.ip && a.mask == b.mask && a.gateway == b.gateway && a.dns1 == b.dns1 &&
                   a.dns2 == b.dns2;
    }
    return false;
}

std::string ShownSetting(Setting setting, const RouterSettings& s) {
    switch (setting) {
        case Setting::Enabled:
            return s.enabled ? "on" : "off";
        case Setting::Name:
            return GbkToUtf8(s.name);
        case Setting::Channel:
            return std::to_string(s.channel);
        case Setting::Security:
            return SecurityModeName(s.security) + (s.security > 0 ? ", key ***" : "");
        case Setting::Account:
            return GbkToUtf8(s.account) + ", password ***";
        case Setting::WanType: {
            const std::string name = WanTypeName(s.wan_type);
            // An empty name means the type has none, and the table would otherwise show a blank
            // cell.
            return name.empty() ? "unknown" : name;
        }
        case Setting::WanAddresses:
            return GbkToUtf8(s.ip) + "/" + GbkToUtf8(s.mask) + " via " + GbkToUtf8(s.gateway) +
                   ", DNS " + GbkToUtf8(s.dns1) + " " + GbkToUtf8(s.dns2);
    }
    return {};
}

// Texts go out as RouterSettings holds them, without the UTF-8 conversion that ShownSetting makes.
// The caller must have ruled out values that WhyNotRestorable names, since nothing is checked
// here.
int ApplySetting(Setting setting, const CommandContext& c, const RouterSettings& f) {
    const Module& m = c.module;
    const RouterLogin& l = c.login;
    switch (setting) {
        case Setting::Enabled:
            return m.SetWifiEnable(l.address, l.user, l.password, f.enabled);
        case Setting::Name:
            return m.SetWifiSSID(l.address, l.user, l.password, f.name.c_str());
        case Setting::Channel:
            return m.SetWifiChannel(l.address, l.user, l.password, f.channel);
        case Setting::Security:
            return m.SetWifiEncry(l.address, l.user, l.password, f.security, f.key.c_str());
        case Setting::Account:
            return m.SetRouteAccount(l.address, l.user, l.password, f.account.c_str(),
                                     f.password.c_str());
        case Setting::WanType:
            return m.SetRouteDialMode(l.address, l.user, l.password, DialModeOf(f.wan_type));
        case Setting::WanAddresses:
            break;
    }
    // No export is called for the WAN addresses; the nonzero result reads as a failure to a caller
    // that tries them anyway.
    return -1;
}

// Overwrites only the fields of the one setting and leaves the rest of now as last read. The text
// returned on failure is a phrase such as "reading the channel", which callers build into their
// own message.
std::string ReadSetting(Setting setting, const CommandContext& c, RouterSettings* now) {
    const Module& m = c.module;
    const std::string& a = c.login.address;
    const std::string& u = c.login.user;
    const std::string& p = c.login.password;
    switch (setting) {
        case Setting::Enabled:
            if (m.IsWifiEnable(a, u, p, &now->enabled) != 0)
                return "reading whether the wireless network is on";
            return {};
        case Setting::Name:
            if (m.GetWifiSSID(a, u, p, &now->name) != 0) return "reading the network name";
            return {};
        case Setting::Channel:
            if (m.GetWifiChannel(a, u, p, &now->channel) != 0) return "reading the channel";
            return {};
        case Setting::Security:
            // Cleared first so that a failed read cannot leave the earlier mode standing as if it
            // were fresh.
            now->security = -1;
            if (m.GetWifiEncry(a, u, p, &now->security) != 0) return "reading the security mode";
            if (m.GetWifiPasswd(a, u, p, &now->key) != 0) return "reading the key";
            return {};
        case Setting::Account:
            if (m.GetRouteAccount(a, u, p, &now->account, &now->password) != 0)
                return kReadingAccount;
            return {};
        case Setting::WanType:
            if (m.GetRouteDialMode(a, u, p, &now->wan_type) != 0)
                return "reading the connection type";
            return {};
        case Setting::WanAddresses:
            // Nothing is read, and the empty result means no step failed. A restore does not get
            // here, because WhyNotRestorable gives a reason for these addresses whatever they
            // hold.
            break;
    }
    return {};
}

}  // namespace wr745nctl
