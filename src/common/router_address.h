// The router's address is used only as a host name or dotted IPv4 address.
// Anything that could change where a request goes, or what it asks for, once
// it stands in a URL makes the address unusable, and then no request of the
// call reaches any server. An address that ends in a numeric label must be
// four decimal numbers 0-255 without leading zeros, so that no other numeric
// form is read as some other host.
#pragma once

#include <string_view>

namespace wr745n {

bool IsUsableRouterAddress(std::string_view address);

}  // namespace wr745n
