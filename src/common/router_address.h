// The router's address is used only as a host name or dotted IPv4 address.
// Anything that could change where a request goes, or what it asks for, once
// it stands in a URL makes the address unusable, and then no request of the
// call reaches any server. An address that ends in a numeric label must be
// four decimal numbers 0-255 without leading zeros, so that no other numeric
// form is read as some other host.
#pragma once

#include <string_view>

namespace wr745n {

enum class AddressProblem { None, Empty, SpaceOrControl, UrlPunctuation, NumericForm };

// What makes an address unusable: the first offending byte, in `byte`.
struct AddressCheck {
    AddressProblem problem = AddressProblem::None;
    char byte = 0;
};

AddressCheck FindAddressProblem(std::string_view address);

inline bool IsUsableRouterAddress(std::string_view address) {
    return FindAddressProblem(address).problem == AddressProblem::None;
}

// The host as it stands in the request URL. A usable address that ends in a
// numeric label may carry one trailing dot, which the rule ignores; left in,
// a resolver would look "192.0.2.1." up as a name and reach nothing, so it
// goes. Host names keep theirs.
std::string_view RouterHost(std::string_view address);

}  // namespace wr745n
