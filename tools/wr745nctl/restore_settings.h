// The settings a restore compares and writes back, one at a time, each
// through the export that sets it, and the reasons a value from a backup
// cannot be written back as it was read.
#pragma once

#include <span>
#include <string>

#include "commands.h"
#include "router_settings.h"

namespace wr745nctl {

enum class Setting { Enabled, Name, Channel, Security, Account, WanType, WanAddresses };

// The settings in the order a restore goes through them: wireless before
// WAN, so that the router stays reachable, the network switched on before
// its name and channel are set (or off after), the PPPoE account, which
// makes the connection PPPoE, before the connection type. The WAN
// addresses, which cannot be written, come last.
std::span<const Setting> RestoreOrder(const RouterSettings& file);

const char* SettingKey(Setting setting);    // e.g. "channel", for CSV and JSON
const char* SettingLabel(Setting setting);  // e.g. "Channel", for people
bool SettingReboots(Setting setting);       // writing it restarts the router

// Why `file`'s value of the setting cannot be written back as it was read;
// empty when it can.
std::string WhyNotRestorable(Setting setting, const RouterSettings& file);

bool SameSetting(Setting setting, const RouterSettings& a, const RouterSettings& b);

// The value as people read it, UTF-8; secrets as ***.
std::string ShownSetting(Setting setting, const RouterSettings& settings);

// Sends `file`'s value; the export's result (0 when the router took it).
int ApplySetting(Setting setting, const CommandContext& context, const RouterSettings& file);

// Reads the router's value into `now`; the step that failed, or empty.
std::string ReadSetting(Setting setting, const CommandContext& context, RouterSettings* now);

}  // namespace wr745nctl
