// Changing the wireless security: encryption mode with its key, or only the
// key under the mode the router already has. Both reboot the router, and
// both are true when the router answered the form with status 200.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/vocabulary.h"
#include "frame/credentials.h"

namespace wr745n::wireless {

// `mode` is empty for a number that names no mode: no form is sent, and the
// router is rebooted all the same.
bool ChangeSecurity(const Credentials& credentials, std::optional<SecurityMode> mode,
                    std::string_view key);
bool ChangeKey(const Credentials& credentials, std::string_view key);

// The security form request for `mode` with `key` (which no security leaves
// out).
std::string BuildSecurityForm(SecurityMode mode, std::string_view key);

}  // namespace wr745n::wireless
