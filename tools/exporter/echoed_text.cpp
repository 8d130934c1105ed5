/*
 * Builds the escaped copy in one pass, byte by byte, so a multi-byte UTF-8 character becomes
 * several \xHH groups.
 */
#include "echoed_text.h"

namespace wr745n::exporter {

std::string EchoedText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, 0xE9 would be negative and index before kHex; unsigned it gives 14
        // and 9, "e9".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace wr745n::exporter
