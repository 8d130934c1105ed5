// Page text building: any body the router may send becomes a text whose
// lines each end in CR LF and that holds no space; a page that mentions
// UTF-8 is converted to well-formed code page 936, every other page keeps
// its bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/charset.h"
#include "http/page_text.h"
#include "support/fuzz_check.h"

namespace {

// The body line by line: each line without its spaces and followed by
// CR LF, a last line without a line feed too.
std::string SimplePageText(std::string_view body) {
    std::string text;
    size_t from = 0;
    while (from < body.size()) {
        const size_t line_feed = body.find('\n', from);
        const size_t line_end = line_feed == std::string_view::npos ? body.size() : line_feed;
        for (size_t i = from; i < line_end; ++i) {
            if (body[i] != ' ') text += body[i];
        }
        text += "\r\n";
        from = line_end + 1;
    }
    return text;
}

std::string AsciiWithoutQuestionMarks(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && c != '?') ascii += c;
    }
    return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using wr745n::fuzz::AsText;
    const std::string_view body = AsText(data, size);
    const std::string text = wr745n::BuildPageText(body);
    const std::string expected = SimplePageText(body);

    FUZZ_CHECK(text.find(' ') == std::string::npos);
    const bool mentions_utf8 =
        expected.find("utf-8") != std::string::npos || expected.find("UTF-8") != std::string::npos;
    if (!mentions_utf8) {
        FUZZ_CHECK(text == expected);
        return 0;
    }

    // Converted: line feeds are ASCII and code page 936 has no double-byte
    // character with a line feed in it, so the lines stay as they were.
    FUZZ_CHECK(std::count(text.begin(), text.end(), '\n') ==
               std::count(expected.begin(), expected.end(), '\n'));
    FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
    // Read back, the result is well formed: a malformed sequence would come
    // back as an extra '?'.
    const std::string decoded = wr745n::ConvertCharset(text, "GBK", "UTF-8");
    FUZZ_CHECK(std::count(decoded.begin(), decoded.end(), '?') ==
               std::count(text.begin(), text.end(), '?'));
    // Every ASCII character of the page survives in order; only what could
    // not be converted became '?'.
    FUZZ_CHECK(AsciiWithoutQuestionMarks(decoded) == AsciiWithoutQuestionMarks(expected));
    return 0;
}
