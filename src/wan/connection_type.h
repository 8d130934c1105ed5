// Switching the WAN connection type, and setting the PPPoE account. Both
// are true when the router answered the form with status 200.
#pragma once

#include <optional>
#include <string_view>

#include "common/vocabulary.h"
#include "frame/credentials.h"

namespace wr745n::wan {

// Static IP keeps the addressing the router reports, PPPoE the account it
// holds. Reads the router's current values first, whatever the type; an
// empty `type` (a number that names none) sends no form. Reboots the router.
bool ChangeConnectionType(const Credentials& credentials, std::optional<ConnectionType> type);

// PPPoE with this account; reboots the router.
bool ChangePppoeAccount(const Credentials& credentials, std::string_view account,
                        std::string_view password);

}  // namespace wr745n::wan
