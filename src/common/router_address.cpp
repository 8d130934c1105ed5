#include "common/router_address.h"

namespace wr745n {

bool IsUsableRouterAddress(std::string_view address) {
    if (address.empty()) return false;
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;  // control characters and white space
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
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace wr745n
