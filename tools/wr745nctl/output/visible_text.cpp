/*
 * Walks router text one character at a time, copying what is printable and rewriting the rest.
 */
#include "output/visible_text.h"

#include <cstdio>

#include "output/utf8_sequence.h"

namespace wr745n::ctl {

namespace {

void AppendEscape(std::string* out, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02x", code);
    *out += escape;
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            AppendEscape(&out, c);
        } else if (c < 0x80) {
            // Tested before well-formed sequences, because C2 9B is valid UTF-8 too and would
            // otherwise be copied as it is.
            out += static_cast<char>(c);
        } else if (IsC1Control(utf8, i)) {
            AppendEscape(&out, static_cast<unsigned char>(utf8[i + 1]));
            ++i;
        } else if (const size_t length = Utf8SequenceLength(utf8, i); length > 0) {
            out.append(utf8.substr(i, length));
            // The loop's own step adds the last byte.
            i += length - 1;
        } else {
            // One U+FFFD stands for one byte: a cut-off E2 82 gives two.
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::string SpreadsheetText(std::string_view utf8) {
    // The raw first byte decides, because VisibleText would already have turned a CR into \x0d.
    const bool formula =
        !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
    return (formula ? "'" : "") + VisibleText(utf8);
}

}  // namespace wr745n::ctl
