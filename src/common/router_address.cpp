#include "common/router_address.h"

namespace wr745n {

AddressCheck FindAddressProblem(std::string_view address) {
    if (address.empty()) return {AddressProblem::Empty, 0};
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return {AddressProblem::SpaceOrControl, ch};
        switch (c) {
            case ':':
            case '/':
            case '?':
            case '#':
            case '@':
            case '[':
            case ']':
            case '\\':
            case '%':
                return {AddressProblem::UrlPunctuation, ch};
            default:
                break;
        }
    }
    return {};
}

}  // namespace wr745n
