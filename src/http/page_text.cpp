#include "http/page_text.h"

#include <cstdint>
#include <cstring>
#include <string.h>

#include "http/charset.h"

namespace wr745n {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Non-zero when some byte of the word equals the byte that `pattern` repeats.
inline uint64_t HasByte(uint64_t word, uint64_t pattern) {
    const uint64_t x = word ^ pattern;
    return (x - kOnes) & ~x & kHighs;
}

constexpr uint64_t kSpaces = kOnes * ' ';
constexpr uint64_t kLineFeeds = kOnes * '\n';

size_t CountLineFeeds(std::string_view body) {
    size_t count = 0;
    const char* p = body.data();
    const char* end = p + body.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) !=
           nullptr) {
        ++count;
        ++p;
    }
    return count;
}

}  // namespace

std::string BuildPageText(std::string_view body) {
    if (body.empty()) return {};
    const bool ends_with_line_feed = body.back() == '\n';
    // Every LF grows by one byte (CR LF) and an unterminated last line by two.
    std::string text;
    text.resize(body.size() + CountLineFeeds(body) + (ends_with_line_feed ? 0 : 2));

    const char* in = body.data();
    const char* const end = in + body.size();
    char* out = text.data();
    while (in < end) {
        // Copy eight bytes at a time while none of them needs attention.
        if (end - in >= 8) {
            uint64_t word;
            std::memcpy(&word, in, 8);
            if ((HasByte(word, kSpaces) | HasByte(word, kLineFeeds)) == 0) {
                std::memcpy(out, in, 8);
                in += 8;
                out += 8;
                continue;
            }
        }
        const char c = *in++;
        if (c == ' ') continue;
        if (c == '\n') {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = c;
        }
    }
    if (!ends_with_line_feed) {
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<size_t>(out - text.data()));

    // The mention is looked for after the spaces are gone, so a declaration
    // written "charset = utf-8" is found too.
    const bool utf8 = memmem(text.data(), text.size(), "utf-8", 5) != nullptr ||
                      memmem(text.data(), text.size(), "UTF-8", 5) != nullptr;
    if (utf8) return ConvertCharset(text, "UTF-8", "GBK");
    return text;
}

}  // namespace wr745n
