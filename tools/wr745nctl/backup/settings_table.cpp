/*
 * Holds the table that says how each setting is read, compared, shown, judged and written, as
 * captureless lambdas stored in function pointers, so the whole table is a compile-time constant.
 * Callers look an entry up by its enum value and call through it; the functions keep no state and
 * work only on the structs they are given. Two separate lists give the order of a restore, chosen
 * by whether the backup has the wireless network on. The table's own order serves lookup and
 * reading, and a static_assert ties it to the enum.
 */
#include "backup/settings_table.h"

#include <array>
#include <iterator>

#include "backup/module_reads.h"
#include "core/router_names.h"
#include "core/wireless_key.h"

namespace wr745n::ctl {

namespace {

using RS = RouterSettings;

// Compares the texts byte for byte, so one differing DNS server is enough to make the whole set
// differ. Both the WAN addresses entry and the check on writing a static connection type rest on
// it.
bool SameAddresses(const RS& a, const RS& b) {
    return a.ip == b.ip && a.mask == b.mask && a.gateway == b.gateway && a.dns1 == b.dns1 &&
           a.dns2 == b.dns2;
}

std::string AddressesShown(const RS& s) {
    return GbkToUtf8(s.ip) + "/" + GbkToUtf8(s.mask) + " via " + GbkToUtf8(s.gateway) + ", DNS " +
           GbkToUtf8(s.dns1) + " " + GbkToUtf8(s.dns2);
}

// The field pointer's type picks the variant's alternative, and the kind has to agree with it:
// bool for Flag, std::string for Text, int for the other three. The compiler does not check that
// pairing.
constexpr BackupMember kEnabledMembers[] = {{kWirelessOn, MemberKind::Flag, &RS::enabled}};
constexpr BackupMember kNameMembers[] = {{kNetworkName, MemberKind::Text, &RS::name, true}};
constexpr BackupMember kChannelMembers[] = {{kChannel, MemberKind::Channel, &RS::channel}};
// Two members of the document, but one setting: mode and key are read, compared and sent together.
constexpr BackupMember kSecurityMembers[] = {
    {kSecurity, MemberKind::SecurityMode, &RS::security},
    {kWirelessKey, MemberKind::Text, &RS::key, true},
};
constexpr BackupMember kWanTypeMembers[] = {
    {kConnectionType, MemberKind::ConnectionType, &RS::wan_type}};
constexpr BackupMember kWanAddressMembers[] = {
    {kWanIp, MemberKind::Text, &RS::ip},           {kWanMask, MemberKind::Text, &RS::mask},
    {kWanGateway, MemberKind::Text, &RS::gateway}, {kDns1, MemberKind::Text, &RS::dns1},
    {kDns2, MemberKind::Text, &RS::dns2},
};
constexpr BackupMember kAccountMembers[] = {
    {kPppoeAccount, MemberKind::Text, &RS::account, true},
    {kPppoePassword, MemberKind::Text, &RS::password, true},
};

// The reads return the step that failed, or empty.
// What a read failed at, or nothing.
std::string Step(const char* failed) { return failed != nullptr ? failed : std::string(); }

// Members left out of an entry take the defaults of SettingDef, which for the function pointers is
// null, so a caller has to test the optional ones before calling. The initialisers must follow the
// order in which SettingDef declares its members.
constexpr std::array<SettingDef, 7> kSettings = {{
    {
        .setting = Setting::Enabled,
        .key = kWirelessOn.key,
        .label = kWirelessOn.label,
        .reboots = false,
        .section = "wireless",
        .members = kEnabledMembers,
        .why_not_restorable = [](const RS&, const RS&) { return std::string(); },
        .same = [](const RS& a, const RS& b) { return a.enabled == b.enabled; },
        .shown = [](const RS& s) { return std::string(s.enabled ? "on" : "off"); },
        .read = [](const Module& m, const RouterLogin& l,
                   RS* now) { return Step(ReadThrough(m, l, kWirelessOnRead, &now->enabled)); },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                // `file` is not always the backup: to switch the network on for a name or channel,
                // a restore passes a copy of the router's own settings with `enabled` set to true.
                return m.SetWifiEnable(l.address, l.user, l.password, file.enabled);
            },
    },
    {
        .setting = Setting::Name,
        .key = kNetworkName.key,
        .label = kNetworkName.label,
        .reboots = true,
        .needs_wireless_on = true,
        .section = "wireless",
        .members = kNameMembers,
        .why_not_restorable =
            [](const RS& file, const RS&) {
                // The size counts GBK bytes, not characters. A Chinese character takes two, so 16
                // of them just fit in 32 bytes and a 17th makes 34, which is refused.
                if (file.name.empty() || file.name.size() > 32)
                    return std::string("a network name has 1 to 32 bytes");
                return std::string();
            },
        .same = [](const RS& a, const RS& b) { return a.name == b.name; },
        .shown = [](const RS& s) { return GbkToUtf8(s.name); },
        .read = [](const Module& m, const RouterLogin& l,
                   RS* now) { return Step(ReadThrough(m, l, kNetworkNameRead, &now->name)); },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                return m.SetWifiSSID(l.address, l.user, l.password, file.name.c_str());
            },
    },
    {
        .setting = Setting::Channel,
        .key = kChannel.key,
        .label = kChannel.label,
        .reboots = true,
        .needs_wireless_on = true,
        .section = "wireless",
        .members = kChannelMembers,
        .why_not_restorable =
            [](const RS& file, const RS&) {
                // The backup document may hold 0 to 255 here, so the narrower range is checked
                // before anything is sent: 1 and 13 pass, 0 and 14 do not.
                if (file.channel < 1 || file.channel > 13)
                    return std::string("the channel is not 1 to 13");
                return std::string();
            },
        .same = [](const RS& a, const RS& b) { return a.channel == b.channel; },
        .shown = [](const RS& s) { return std::to_string(s.channel); },
        .read = [](const Module& m, const RouterLogin& l,
                   RS* now) { return Step(ReadThrough(m, l, kChannelRead, &now->channel)); },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                return m.SetWifiChannel(l.address, l.user, l.password, file.channel);
            },
    },
    {
        .setting = Setting::Security,
        .key = kSecurity.key,
        .label = "Security and key",
        .reboots = true,
        .section = "wireless",
        .members = kSecurityMembers,
        .why_not_restorable =
            [](const RS& file, const RS&) {
                // WEP is tested ahead of the list of known modes so that it gets its own reason,
                // whatever that list says of it.
                if (file.security == kWep) {
                    return std::string(
                        "the plug-in reads no WEP key, so a WEP setting cannot be written back");
                }
                if (!kSecurityModes.Has(file.security)) {
                    return std::string(
                        "the router showed a security mode the plug-in does not know");
                }
                // Without security there is no key to judge. For the modes that remain, the broken
                // rule's text becomes the reason, and an empty one lets the setting through.
                if (file.security == kNoSecurity) return std::string();
                return BrokenKeyRule(file.key, KeyKind::PreShared);
            },
        // Without security the router's key is of no account.
        .same =
            [](const RS& a, const RS& b) {
                // The modes are compared first, so by the time `a`'s mode is tested it stands for
                // `b`'s as well.
                return a.security == b.security && (a.security <= kNoSecurity || a.key == b.key);
            },
        .shown =
            [](const RS& s) {
                return SecurityModeName(s.security) + (s.security > kNoSecurity ? ", key ***" : "");
            },
        .hidden_difference =
            [](const RS& a, const RS& b) {
                // Speaks up only when both sides show a masked key. If just one side has security,
                // the modes shown already tell them apart.
                return a.security > kNoSecurity && b.security > kNoSecurity && a.key != b.key
                           ? "key differs"
                           : "";
            },
        // The export leaves the mode alone when the page shows none it knows.
        .read =
            [](const Module& m, const RouterLogin& l, RS* now) {
                // Without this reset, a mode left in `now` by an earlier read would pass for the
                // router's present one when a restore reads the setting again.
                now->security = -1;
                if (const char* failed = ReadThrough(m, l, kSecurityModeRead, &now->security))
                    return std::string(failed);
                return Step(ReadThrough(m, l, kWirelessKeyRead, &now->key));
            },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                return m.SetWifiEncry(l.address, l.user, l.password, file.security,
                                      file.key.c_str());
            },
    },
    {
        .setting = Setting::WanType,
        .key = kConnectionType.key,
        .label = kConnectionType.label,
        .reboots = true,
        .changed_by = Setting::Account,
        .changed_by_note = "setting the PPPoE account makes the connection PPPoE: checked after it",
        .section = "wan",
        .members = kWanTypeMembers,
        .judged_with = Setting::WanAddresses,
        // SetRouteDialMode sends a static connection with the addresses the
        // router holds: written onto a router whose addresses differ from
        // the backup's, it would make the router's (perhaps a lease from
        // the line) its static addresses.
        .why_not_restorable =
            [](const RS& file, const RS& now) {
                // `wan_type` is in the status page's numbering and DialModeOf turns it into the
                // one the export takes; a negative result means there is no mode to send.
                if (DialModeOf(file.wan_type) < 0)
                    return std::string("the connection type is not known");
                // Only a static backup is held to this: one with PPPoE passes whatever addresses
                // the router has. The answer depends on `now`'s addresses being fresh, which is
                // why `judged_with` has them read again after earlier changes.
                if (DialModeOf(file.wan_type) == kStaticDialMode && !SameAddresses(file, now)) {
                    return "the plug-in sends a static connection with the addresses the router "
                           "holds (" +
                           AddressesShown(now) +
                           "), not the backup's: written, it would make those the router's "
                           "static addresses";
                }
                return std::string();
            },
        .same = [](const RS& a, const RS& b) { return a.wan_type == b.wan_type; },
        .shown =
            [](const RS& s) {
                const std::string name = WanTypeName(s.wan_type);
                return name.empty() ? std::string("unknown") : name;
            },
        .read =
            [](const Module& m, const RouterLogin& l, RS* now) {
                return Step(ReadThrough(m, l, kConnectionTypeRead, &now->wan_type));
            },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                return m.SetRouteDialMode(l.address, l.user, l.password, DialModeOf(file.wan_type));
            },
    },
    {
        .setting = Setting::WanAddresses,
        .key = "wan_addresses",
        .label = "WAN addresses and DNS",
        .reboots = false,
        .section = "wan",
        .members = kWanAddressMembers,
        .why_not_restorable =
            [](const RS&, const RS&) {
                // The reason is given whatever the values are, so a plan marks this row unchanged,
                // from the line or not restorable, but never to be applied. That is why the entry
                // can do without an `apply`.
                return std::string(
                    "the plug-in sends a static connection with the addresses the router holds, "
                    "and the other types take theirs from the line: they cannot be written");
            },
        // A dynamic or PPPoE connection's addresses are its lease, which
        // changes whenever the line says so.
        .given_by_line = [](const RS& file) -> const char* {
            // The backup's connection type decides, not the router's. A static or unknown type
            // yields null, and a difference then counts as not restorable.
            const int mode = DialModeOf(file.wan_type);
            if (mode != kDynamicDialMode && mode != kPppoeDialMode) return nullptr;
            return "the backup's connection takes its addresses and DNS servers from the line: "
                   "they are what the line gave then, not a setting, and are left to it";
        },
        .same = SameAddresses,
        .shown = AddressesShown,
        .read =
            [](const Module& m, const RouterLogin& l, RS* now) {
                // The targets are matched to kWanAddressQueries by position, and that array sets
                // the length of the loop. A query added or moved there needs the same change here,
                // or a value lands in the wrong field or the index runs past the end.
                std::string* addresses[] = {&now->ip, &now->mask, &now->gateway};
                for (size_t i = 0; i < std::size(kWanAddressQueries); ++i) {
                    if (const char* failed = ReadThrough(m, l, kWanAddressQueries[i], addresses[i]))
                        return std::string(failed);
                }
                return Step(ReadThrough(m, l, kDnsRead, &now->dns1, &now->dns2));
            },
    },
    {
        .setting = Setting::Account,
        .key = kPppoeAccount.key,
        .label = "PPPoE account and password",
        .reboots = true,
        .section = "wan",
        .members = kAccountMembers,
        .why_not_restorable = [](const RS&, const RS&) { return std::string(); },
        .same = [](const RS& a,
                   const RS& b) { return a.account == b.account && a.password == b.password; },
        .shown = [](const RS& s) { return GbkToUtf8(s.account) + ", password ***"; },
        .hidden_difference =
            [](const RS& a, const RS& b) {
                // An account that differs is visible in what `shown` returns, so only the masked
                // password needs a word here, even when both differ.
                return a.password != b.password ? "password differs" : "";
            },
        .read =
            [](const Module& m, const RouterLogin& l, RS* now) {
                return Step(ReadThrough(m, l, kAccountRead, &now->account, &now->password));
            },
        .apply =
            [](const Module& m, const RouterLogin& l, const RS& file) {
                return m.SetRouteAccount(l.address, l.user, l.password, file.account.c_str(),
                                         file.password.c_str());
            },
    },
}};

// A plan builds its rows from this list alone, so each setting has to be in it once. Account must
// stand before WanType: the plan looks for the `changed_by` setting among the earlier rows only,
// and would not mark the connection type for another look if the account came later.
constexpr Setting kSwitchOnFirst[] = {Setting::Enabled,     Setting::Name,    Setting::Channel,
                                      Setting::Security,    Setting::Account, Setting::WanType,
                                      Setting::WanAddresses};
// Enabled has to follow Name and Channel. With the network off on both sides, a restore switches
// it on for those two and uses Enabled's later row to switch it off; placed ahead of them, that
// row would be over before the network was switched on, and it would stay on.
constexpr Setting kSwitchOffAfter[] = {Setting::Name,        Setting::Channel, Setting::Security,
                                       Setting::Enabled,     Setting::Account, Setting::WanType,
                                       Setting::WanAddresses};

// SettingOf finds an entry by its place.
constexpr bool InTheOrderOfTheEnum() {
    // Setting::Account, for example, is 6 and must sit in the seventh place. An entry moved or
    // left out fails the build instead of making SettingOf return another setting's functions.
    for (size_t i = 0; i < kSettings.size(); ++i) {
        if (static_cast<size_t>(kSettings[i].setting) != i) return false;
    }
    return true;
}
static_assert(InTheOrderOfTheEnum());

}  // namespace

// The span and the references from SettingOf point into a constant with static storage, so callers
// may keep them.
std::span<const SettingDef> AllSettings() { return kSettings; }

// The index is not checked: the argument must be one of the enumerators. Setting::Channel, being
// 2, gives the third entry.
const SettingDef& SettingOf(Setting setting) { return kSettings[static_cast<size_t>(setting)]; }

// Only the backup's state counts. If it is off while the router is on, name and channel are
// written while the network still runs, and it goes off after them.
std::span<const Setting> RestoreOrder(const RouterSettings& file) {
    if (file.enabled) return kSwitchOnFirst;
    return kSwitchOffAfter;
}

}  // namespace wr745n::ctl
