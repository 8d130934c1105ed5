#include "common/charset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "common/fork_guard.h"

namespace wr745n {
namespace {

// Converted bytes are gathered this many at a time before they are put.
constexpr size_t kPieceBytes = 8192;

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

}  // namespace

size_t SourceCharacterLength(std::string_view rest, const char* from) {
    if (rest.empty()) return 0;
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

CharsetConversion::CharsetConversion(const char* from, const char* to, Unconvertible rule,
                                     std::string_view replacement)
    : from_(from), rule_(rule), replacement_(replacement) {
    // Opening and closing take the C library's lock on its conversions.
    const ForkGuard guard;
    descriptor_ = iconv_open(to, from);
}

CharsetConversion::~CharsetConversion() {
    if (!Usable()) return;
    const ForkGuard guard;
    iconv_close(static_cast<iconv_t>(descriptor_));
}

bool CharsetConversion::Usable() const {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
    return descriptor_ != reinterpret_cast<iconv_t>(-1);
}

bool CharsetConversion::Convert(std::string_view text, const PieceSink& put) {
    if (!Usable()) return false;
    const auto cd = static_cast<iconv_t>(descriptor_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    char piece[kPieceBytes];
    size_t used = 0;
    char* in_ptr = const_cast<char*>(text.data());
    size_t in_left = text.size();
    const auto flush = [&] {
        if (used == 0) return;
        put(std::string_view(piece, used), text.size() - in_left);
        used = 0;
    };
    bool ok = true;
    while (in_left > 0) {
        char* out_ptr = piece + used;
        size_t out_left = sizeof piece - used;
        const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        used = sizeof piece - out_left;
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            if (used == 0) return false;  // no character is that long
            flush();
            continue;
        }
        // EILSEQ or EINVAL: a byte that starts no valid character, a
        // character cut off at the end, or one the target set lacks.
        if (rule_ == Unconvertible::Fail) {
            ok = false;
            break;
        }
        const size_t skip = rule_ == Unconvertible::SkipCharacter
                                ? SourceCharacterLength(std::string_view(in_ptr, in_left), from_)
                                : 1;
        in_ptr += skip;
        in_left -= skip;
        if (used + replacement_.size() > sizeof piece) flush();
        if (replacement_.size() > sizeof piece) {
            put(replacement_, text.size() - in_left);
        } else {
            replacement_.copy(piece + used, replacement_.size());
            used += replacement_.size();
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    flush();
    return ok;
}

bool ConvertCharset(std::string_view text, const char* from, const char* to, Unconvertible rule,
                    std::string_view replacement, std::string* out) {
    CharsetConversion conversion(from, to, rule, replacement);
    if (!conversion.Usable()) return false;
    out->clear();
    out->reserve(text.size() + text.size() / 2 + 16);
    return conversion.Convert(text, [out](std::string_view piece, size_t) { out->append(piece); });
}

std::string ConvertCharset(std::string_view text, const char* from, const char* to) {
    std::string out;
    if (!ConvertCharset(text, from, to, Unconvertible::SkipCharacter, "?", &out)) {
        return std::string(text);
    }
    return out;
}

bool ConvertInPlace(CharsetConversion& conversion, std::string& text) {
    if (!conversion.Usable()) return false;
    size_t written = 0;
    std::string aside;
    // Each piece goes over bytes iconv has already read.
    const bool ok = conversion.Convert(text, [&](std::string_view piece, size_t consumed) {
        if (aside.empty() && written + piece.size() <= consumed) {
            std::memcpy(text.data() + written, piece.data(), piece.size());
            written += piece.size();
        } else {
            aside.append(piece);
        }
    });
    text.resize(written);
    text += aside;
    return ok;
}

}  // namespace wr745n
