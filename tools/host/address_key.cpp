/*
 * Reduces an address to a key for comparing: "Router.LAN." gives "router.lan"; bytes outside A to
 * Z stay, whatever the locale.
 */
#include "host/address_key.h"

namespace wr745n::host {

std::string AddressKey(std::string_view address) {
    if (address.ends_with('.')) address.remove_suffix(1);
    std::string key(address);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace wr745n::host
