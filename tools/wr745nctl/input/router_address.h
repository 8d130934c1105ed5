// The router's address as the operator gives it, on the command line or in
// an inventory or values file.
#pragma once

#include <string>

namespace wr745n::ctl {

// Throws UsageError unless `address` is a host name or dotted IPv4 address:
// ASCII letters, digits, '-', '.' and '_' only, so that neither URL
// punctuation nor any other character that no host name holds (',', ';',
// '!', quotes, white space, controls) is looked up as a name.
void CheckRouterAddress(const std::string& address);

}  // namespace wr745n::ctl
