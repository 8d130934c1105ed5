// Checks an Authorization header value against the admin credentials.
#pragma once

#include <string_view>

namespace wr745n::emulator {

// True when `header_value` is "Basic " and the Base64 of user ":" password.
bool BasicAuthMatches(std::string_view header_value, std::string_view user,
                      std::string_view password);

}  // namespace wr745n::emulator
