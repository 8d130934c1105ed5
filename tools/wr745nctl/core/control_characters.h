// Texts the tool reads from a file and sends to the router must hold no
// control character: a NUL cuts the text short at the router, and ESC or
// other controls end up in the router's own pages.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace wr745n::ctl {

// What is wrong with `text`, e.g. "holds the control character U+001B";
// empty when it holds none of U+0000 to U+001F and U+007F.
inline std::string ControlCharacterProblem(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return std::string("holds the control character ") + code +
                   ", which the router would take as part of the text";
        }
    }
    return {};
}

}  // namespace wr745n::ctl
