#include "input/router_address.h"

#include <algorithm>

#include "common/router_address.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

// What a host name is made of: ASCII letters, digits, '-' and the dots
// between labels, and '_', which names in DNS may hold and resolvers take.
// An international name stands in its ASCII form ("xn--...").
bool MayStandInAHostName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

void CheckRouterAddress(const std::string& address) {
    const wr745n::AddressCheck check = wr745n::FindAddressProblem(address);
    std::string why;
    switch (check.problem) {
        case wr745n::AddressProblem::None: {
            // The module would look it up and find nothing: no name holds it.
            const auto odd = std::find_if_not(address.begin(), address.end(), MayStandInAHostName);
            if (odd == address.end()) return;
            why = static_cast<unsigned char>(*odd) >= 0x80
                      ? "an international name goes in its ASCII form (xn--...)"
                      : std::string("no host name holds '") + *odd + "'";
            break;
        }
        case wr745n::AddressProblem::Empty:
            why = "it is empty";
            break;
        case wr745n::AddressProblem::SpaceOrControl:
            why = "it holds white space or a control character";
            break;
        case wr745n::AddressProblem::UrlPunctuation:
            why = std::string("it holds '") + check.byte +
                  "' (the router is always reached on port 80)";
            break;
        case wr745n::AddressProblem::NumericForm:
            why = "a numeric address must be four decimal numbers 0-255 without leading zeros";
            break;
    }
    throw UsageError("\"" + address + "\" is not a router address: " + why +
                     "; give a host name or IPv4 address such as 192.168.1.1");
}

}  // namespace wr745n::ctl
