#include "common/charset.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include "common/fork_guard.h"

namespace wr745n {
namespace {

// Length of the UTF-8 sequence that starts at text[0] when it is well formed
// and complete, else 0. Used to skip a whole character that the target set
// cannot represent, but only one byte of a malformed sequence.
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0 || length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Bytes to skip in the source after iconv stopped at an unconvertible spot.
size_t SkipLength(std::string_view rest, const char* from) {
    const std::string_view name(from);
    if (name == "UTF-8") {
        const size_t length = Utf8SequenceLength(rest);
        return length == 0 ? 1 : length;
    }
    if (name == "GBK") {
        const auto lead = static_cast<unsigned char>(rest[0]);
        return lead >= 0x81 && lead <= 0xFE && rest.size() >= 2 ? 2 : 1;
    }
    return 1;
}

}  // namespace

bool ConvertCharset(std::string_view text, const char* from, const char* to, Unconvertible rule,
                    std::string_view replacement, std::string* out) {
    iconv_t cd = nullptr;
    {
        // Opening and closing take the C library's lock on its conversions.
        const ForkGuard guard;
        cd = iconv_open(to, from);
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;

    out->resize(text.size() * 2 + 16);
    char* in_ptr = const_cast<char*>(text.data());
    size_t in_left = text.size();
    size_t used = 0;
    bool ok = true;
    while (in_left > 0) {
        char* out_ptr = out->data() + used;
        size_t out_left = out->size() - used;
        const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        used = out->size() - out_left;
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out->resize(out->size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: a byte that starts no valid character, a
        // character cut off at the end, or one the target set lacks.
        if (rule == Unconvertible::Fail) {
            ok = false;
            break;
        }
        const size_t skip = rule == Unconvertible::SkipCharacter
                                ? SkipLength(std::string_view(in_ptr, in_left), from)
                                : 1;
        in_ptr += skip;
        in_left -= skip;
        if (used + replacement.size() > out->size()) {
            out->resize(std::max(out->size() * 2, used + replacement.size()));
        }
        replacement.copy(out->data() + used, replacement.size());
        used += replacement.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    {
        const ForkGuard guard;
        iconv_close(cd);
    }
    out->resize(used);
    return ok;
}

std::string ConvertCharset(std::string_view text, const char* from, const char* to) {
    std::string out;
    if (!ConvertCharset(text, from, to, Unconvertible::SkipCharacter, "?", &out)) {
        return std::string(text);
    }
    return out;
}

}  // namespace wr745n
