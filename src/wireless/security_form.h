// Changing the wireless security: encryption mode with its key, or only the
// key under the mode the router already has. Both reboot the router, and
// both are true when the router answered the form with status 200.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wireless {

bool SetWifiEncry(const Credentials& credentials, int mode, std::string_view key);
bool SetWifiPasswd(const Credentials& credentials, std::string_view key);

// The security form request for `mode` (0..4) with `key`; nullopt for any
// other mode.
std::optional<std::string> BuildSecurityForm(int mode, std::string_view key);

}  // namespace wr745n::wireless
