/*
 * Walks a UTF-8 text one character at a time, decodes each code point and adds two columns for a
 * wide one and one for any other. The decoder does not validate: a stray continuation byte simply
 * counts as one column.
 */
#include "output/display_width.h"

namespace wr745n::ctl {

namespace {

// East Asian wide and full-width ranges: the characters a GBK text brings.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

size_t DisplayWidth(std::string_view utf8) {
    size_t width = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        }
        // The bytes E4 B8 AD give 0x04, then 0x138, then 0x4E2D, which IsWide accepts, so the
        // width grows by 2. The bound on i + k keeps a sequence cut off at the end of the text
        // from reading past it.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        width += IsWide(code) ? 2 : 1;
    }
    return width;
}

}  // namespace wr745n::ctl
