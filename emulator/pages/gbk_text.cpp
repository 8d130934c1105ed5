/*
 * Runs both directions of the conversion through one iconv loop that works in 4096-byte chunks.
 * GbkToUtf8 supplies '?' and so carries on past bad bytes, while Utf8ToGbk supplies nothing and
 * gives up at the first one.
 */
#include "gbk_text.h"

#include <iconv.h>

#include <cerrno>

namespace wr745n::emulator {
namespace {

// Converts `text` with iconv. A sequence that does not convert becomes
// `replacement`, or fails the whole conversion when there is none.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text,
                                   std::optional<char> replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    bool failed = false;
    while (in_left > 0 && !failed) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        size_t rc = iconv(cd, &in, &in_left, &dst, &dst_left);
        // Kept before the error check, because iconv may have converted characters ahead of the
        // one it stopped at. E2BIG only means the buffer is full, so the loop continues from the
        // advanced `in`.
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            if (!replacement) {
                failed = true;
            } else {
                out += *replacement;
                // Skipping one byte guarantees progress; the next round retries from the byte
                // after it.
                ++in;
                --in_left;
            }
        }
    }
    iconv_close(cd);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // With a replacement given, nullopt can only mean that iconv_open failed; the input bytes are
    // then returned unconverted.
    return Convert("UTF-8", "GBK", gbk, '?').value_or(std::string(gbk));
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert("GBK", "UTF-8", utf8, std::nullopt);
}

}  // namespace wr745n::emulator
