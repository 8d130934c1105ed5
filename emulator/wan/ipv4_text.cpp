/*
 * Reads the text in one pass, taking a run of digits and then a dot until nothing is left.
 */
#include "ipv4_text.h"

namespace wr745n::emulator {

bool IsDottedIpv4(std::string_view text) {
    int parts = 0;
    while (true) {
        size_t digits = 0;
        int value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + (text[digits] - '0');
            // A fourth digit ends the scan, so value stays below 10000 and cannot overflow.
            if (++digits > 3) return false;
        }
        if (digits == 0 || value > 255) return false;
        ++parts;
        text.remove_prefix(digits);
        if (text.empty()) return parts == 4;
        if (text.front() != '.' || parts == 4) return false;
        text.remove_prefix(1);
    }
}

}  // namespace wr745n::emulator
