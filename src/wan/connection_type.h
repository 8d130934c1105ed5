// Switching the WAN connection type, and setting the PPPoE account. Both
// are true when the router answered the form with status 200.
#pragma once

#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wan {

// 0 static IP (keeps the addressing the router reports), 1 dynamic IP,
// 2 PPPoE (keeps the account the router holds). Reboots the router.
bool SetRouteDialMode(const Credentials& credentials, int mode);

// PPPoE with this account; reboots the router.
bool SetRouteAccount(const Credentials& credentials, std::string_view account,
                     std::string_view password);

}  // namespace wr745n::wan
