// How the addresses an operator writes (an inventory, a configuration) are
// compared: host names are the same in any letter case, and one dot at the
// end (the root's) makes no other address, since the module reaches
// "192.0.2.1." and "192.0.2.1" alike.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::host {

// `address` in lower case without one trailing dot.
std::string AddressKey(std::string_view address);

}  // namespace wr745n::host
