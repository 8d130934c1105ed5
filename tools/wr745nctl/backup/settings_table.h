// The settings a backup holds and a restore writes back, one entry each
// with everything the tool does with it: its name, how it is read from the
// router, written, compared and shown, why a value cannot be written back,
// and its members in the backup document. Reading every setting, restore,
// its dry run and table, and the backup document all walk this table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "backup/router_settings.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

// In the order of the table: the order every setting is read in, and the
// backup document's members come in.
enum class Setting { Enabled, Name, Channel, Security, WanType, WanAddresses, Account };

// How the backup document holds a member, and so how it is read back.
enum class MemberKind {
    Flag,            // true or false
    Text,            // a text, GBK on the router and UTF-8 in the document
    Channel,         // a whole number from 0 to 255
    SecurityMode,    // a mode by its name, or "unknown"
    ConnectionType,  // a connection type by its name, or "unknown"
};

struct BackupMember {
    FieldName name;  // its key in the section
    MemberKind kind;
    std::variant<bool RouterSettings::*, int RouterSettings::*, std::string RouterSettings::*>
        field;
    // A text the router's page holds in quotes, where no comma can stand
    // (core/quoted_text.h).
    bool quoted = false;
};

struct SettingDef {
    Setting setting;
    const char* key;    // e.g. "channel", for CSV and JSON
    const char* label;  // e.g. "Channel", for people
    bool reboots;       // writing it restarts the router
    // The router takes it only while the wireless network is on.
    bool needs_wireless_on = false;
    // Another setting that changes this one too when it is written, and
    // what the plan says about that; a restore then looks at this one again
    // after it.
    std::optional<Setting> changed_by = std::nullopt;
    const char* changed_by_note = "";
    // The backup document's object that holds it ("wireless", "wan"), and
    // its members there in order.
    const char* section = "";
    std::span<const BackupMember> members = {};

    // Another setting whose value on the router decides whether this one
    // can be written back: a restore reads it again with this one.
    std::optional<Setting> judged_with = std::nullopt;

    // Why `file`'s value cannot be written back as it was read, to a router
    // that holds `now`; empty when it can.
    std::string (*why_not_restorable)(const RouterSettings& file,
                                      const RouterSettings& now) = nullptr;
    // For a value that the line gives rather than the operator (the WAN
    // addresses of a dynamic or PPPoE connection): why a difference is
    // shown but not counted against the restore. Null, or null for `file`,
    // when the value is a setting.
    const char* (*given_by_line)(const RouterSettings& file) = nullptr;
    bool (*same)(const RouterSettings& a, const RouterSettings& b) = nullptr;
    // The value as people read it, UTF-8; secrets as ***.
    std::string (*shown)(const RouterSettings& settings) = nullptr;
    // What differs between `a` and `b` that `shown` hides ("key differs");
    // empty when nothing hidden does. Null for a setting without a secret.
    const char* (*hidden_difference)(const RouterSettings& a, const RouterSettings& b) = nullptr;
    // Reads the router's value into `now`; the step that failed, or empty.
    std::string (*read)(const Module& module, const RouterLogin& login,
                        RouterSettings* now) = nullptr;
    // Sends `file`'s value; the export's result (0 when the router took it).
    // Null for a setting the plug-in cannot write as it was read.
    int (*apply)(const Module& module, const RouterLogin& login,
                 const RouterSettings& file) = nullptr;
};

std::span<const SettingDef> AllSettings();
const SettingDef& SettingOf(Setting setting);

// The settings in the order a restore goes through them: wireless before
// WAN, so that the router stays reachable, the network switched on before
// its name and channel are set (or off after), the PPPoE account, which
// makes the connection PPPoE, before the connection type. The WAN
// addresses, which cannot be written, come last.
std::span<const Setting> RestoreOrder(const RouterSettings& file);

}  // namespace wr745n::ctl
