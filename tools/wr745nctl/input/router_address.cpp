#include "input/router_address.h"

#include "common/router_address.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

void CheckRouterAddress(const std::string& address) {
    const wr745n::AddressCheck check = wr745n::FindAddressProblem(address);
    std::string why;
    switch (check.problem) {
        case wr745n::AddressProblem::None:
            return;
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
