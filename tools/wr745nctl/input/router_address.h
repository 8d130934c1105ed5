// The router's address as the operator gives it, on the command line or in
// an inventory or values file.
#pragma once

#include <string>

namespace wr745n::ctl {

// Throws UsageError unless `address` is a host name or dotted IPv4 address:
// no URL punctuation, white space or control characters.
void CheckRouterAddress(const std::string& address);

}  // namespace wr745n::ctl
