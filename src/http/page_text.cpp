#include "http/page_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/charset.h"
#include "text/cpu_features.h"
#include "text/text_search.h"

namespace wr745n {
namespace {

// Runs between spaces and line feeds are copied this many bytes at a time;
// a copy may run past the run's end (what it wrote there is overwritten by
// the next run or cut off at the end), so the output needs as much room
// past its end.
constexpr size_t kRunCopy = 32;
constexpr size_t kSlack = kRunCopy;

// Copies one byte as the page text wants it: a space is dropped, a line feed
// becomes CR LF. Branch-free, since spaces come every few bytes.
inline char* PutByte(char c, char* out) {
    *out = '\r';
    out += c == '\n';
    *out = c;
    return out + (c != ' ');
}

size_t CountLineFeedsBytewise(const char* p, const char* end) {
    size_t count = 0;
    for (; p < end; ++p) count += *p == '\n';
    return count;
}

#if defined(__x86_64__)

__attribute__((target("avx2"))) size_t CountLineFeedsAvx2(const char* p, const char* end) {
    const __m256i line_feed = _mm256_set1_epi8('\n');
    size_t count = 0;
    while (end - p >= 64) {
        // Each lane counts its matches down from 0; at most 255 per lane
        // before the sums are taken, so none wraps.
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < 127 && end - p >= 64; ++round, p += 64) {
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(low, line_feed));
            lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(high, line_feed));
        }
        const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
        count += static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                     _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    }
    return count + CountLineFeedsBytewise(p, end);
}

// Bits set where the 64 bytes from `at` hold the byte `c` repeats.
__attribute__((target("avx2"))) inline uint64_t BytesEqual(const char* at, __m256i c) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c))) |
           static_cast<uint64_t>(
               static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c))))
               << 32;
}

__attribute__((target("avx2"))) inline void CopyBlock(char* to, const char* from) {
    static_assert(kRunCopy == sizeof(__m256i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
}

// The bytes between two spaces or line feeds are copied as whole runs; the
// vector masks find the next space or line feed 64 bytes at a time, and
// each costs one copy of kRunCopy bytes (more only for long runs) and a
// store of CR LF that only a line feed keeps. Stops while every load still
// lies inside the body; `in` is left where it stopped.
__attribute__((target("avx2,bmi,bmi2"))) char* CopyRunsAvx2(const char*& in, const char* end,
                                                            char* out) {
    const __m256i spaces = _mm256_set1_epi8(' ');
    const __m256i line_feeds = _mm256_set1_epi8('\n');
    const char* run = in;  // first byte not yet copied
    const char* chunk = in;
    // A copy starts before the chunk's end and reads kRunCopy bytes.
    for (; end - chunk >= static_cast<ptrdiff_t>(64 + kRunCopy); chunk += 64) {
        const uint64_t line_feed_bits = BytesEqual(chunk, line_feeds);
        uint64_t special = BytesEqual(chunk, spaces) | line_feed_bits;
        for (; special != 0; special &= special - 1) {
            const auto index = static_cast<unsigned>(__builtin_ctzll(special));
            const char* const at = chunk + index;
            const auto length = static_cast<size_t>(at - run);
            CopyBlock(out, run);
            if (length > kRunCopy) [[unlikely]] {
                for (size_t done = kRunCopy; done < length; done += kRunCopy)
                    CopyBlock(out + done, run + done);
            }
            out += length;
            std::memcpy(out, "\r\n", 2);
            out += 2 * (line_feed_bits >> index & 1);
            run = at + 1;
        }
    }
    std::memcpy(out, run, static_cast<size_t>(chunk - run));
    out += chunk - run;
    in = chunk;
    return out;
}

#endif

size_t CountLineFeeds(std::string_view body) {
    const char* const end = body.data() + body.size();
#if defined(__x86_64__)
    if (CpuHasAvx2()) return CountLineFeedsAvx2(body.data(), end);
#endif
    return CountLineFeedsBytewise(body.data(), end);
}

char* CopyLines(std::string_view body, char* out) {
    const char* in = body.data();
    const char* const end = in + body.size();
#if defined(__x86_64__)
    if (CpuHasAvx2()) out = CopyRunsAvx2(in, end, out);
#endif
    while (in < end) out = PutByte(*in++, out);
    return out;
}

// Pages that mention UTF-8 are read as such and converted, the whole page,
// into code page 936; what cannot be converted becomes '?'.
constexpr char kPageCharset[] = "UTF-8";
constexpr char kHostCharset[] = "GBK";

void OpenPageConversion(std::optional<CharsetConversion>& conversion) {
    conversion.emplace(kPageCharset, kHostCharset, Unconvertible::SkipCharacter, "?");
}

// Builds the page text of `body` into `text`; true when it was converted.
bool BuildText(std::string_view body, std::string& text) {
    text.clear();
    if (body.empty()) return false;
    const bool ends_with_line_feed = body.back() == '\n';
    // Every LF grows by one byte (CR LF) and an unterminated last line by two.
    text.resize(body.size() + CountLineFeeds(body) + (ends_with_line_feed ? 0 : 2) + kSlack);
    char* out = CopyLines(body, text.data());
    if (!ends_with_line_feed) {
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<size_t>(out - text.data()));

    // The mention is looked for after the spaces are gone, so a declaration
    // written "charset = utf-8" is found too. The conversion shrinks the
    // text where it stands, so a page never needs a third copy.
    if (FindEither(text, "utf-8", "UTF-8") == std::string_view::npos) return false;
    std::optional<CharsetConversion> conversion;
    OpenPageConversion(conversion);
    return ConvertInPlace(*conversion, text);
}

// A stretch of the page text with the spaces the body held just before it
// (none stood inside it).
struct Piece {
    size_t spaces_before = 0;
    std::string_view bytes;
};

// The body read again as the page text was made from it, before any
// conversion: after the spaces, either a run of bytes the text holds as
// they are, or the CR LF of a line end.
class BodyWalk {
public:
    explicit BodyWalk(std::string_view body) : body_(body) {}

    bool Next(Piece& piece) {
        const size_t spaces_from = at_;
        while (at_ < body_.size() && body_[at_] == ' ') ++at_;
        piece.spaces_before = at_ - spaces_from;
        if (at_ == body_.size()) {
            // A last line without a line feed ends in CR LF all the same.
            if (closed_ || body_.empty() || body_.back() == '\n') return false;
            closed_ = true;
            piece.bytes = kLineEnd;
            return true;
        }
        if (body_[at_] == '\n') {
            ++at_;
            piece.bytes = kLineEnd;
            return true;
        }
        const size_t run_from = at_;
        while (at_ < body_.size() && body_[at_] != ' ' && body_[at_] != '\n') ++at_;
        piece.bytes = body_.substr(run_from, at_ - run_from);
        return true;
    }

private:
    static constexpr std::string_view kLineEnd = "\r\n";

    std::string_view body_;
    size_t at_ = 0;
    bool closed_ = false;
};

// The pieces of a converted page text: one character at a time, converted
// once more on its own. A space inside a character (among the bytes of one
// UTF-8 sequence) counts before the next character.
class ConvertedWalk {
public:
    explicit ConvertedWalk(std::string_view body) : body_(body) { OpenPageConversion(conversion_); }

    bool Next(Piece& piece) {
        if (!Fill()) return false;
        const size_t length =
            SourceCharacterLength(std::string_view(source_, filled_), kPageCharset);
        piece.spaces_before = spaces_[0] + carried_spaces_;
        carried_spaces_ = 0;
        for (size_t i = 1; i < length; ++i) carried_spaces_ += spaces_[i];
        if (static_cast<unsigned char>(source_[0]) < 0x80) {
            converted_.assign(1, source_[0]);
        } else {
            converted_.clear();
            conversion_->Convert(std::string_view(source_, length),
                                 [&](std::string_view bytes, size_t) { converted_ += bytes; });
        }
        piece.bytes = converted_;
        filled_ -= length;
        std::memmove(source_, source_ + length, filled_);
        std::memmove(spaces_, spaces_ + length, filled_ * sizeof spaces_[0]);
        return true;
    }

private:
    static constexpr size_t kLongestCharacter = 4;  // bytes of a UTF-8 sequence

    // Looks as far ahead as a character can reach; false at the end.
    bool Fill() {
        while (filled_ < kLongestCharacter) {
            if (run_.bytes.empty() && !body_.Next(run_)) break;
            source_[filled_] = run_.bytes.front();
            spaces_[filled_] = std::exchange(run_.spaces_before, 0);
            run_.bytes.remove_prefix(1);
            ++filled_;
        }
        return filled_ > 0;
    }

    BodyWalk body_;
    std::optional<CharsetConversion> conversion_;
    Piece run_;  // what is left of the body's current run
    char source_[kLongestCharacter] = {};
    size_t spaces_[kLongestCharacter] = {};
    size_t filled_ = 0;
    size_t carried_spaces_ = 0;
    std::string converted_;
};

// Collects the value [from, to) of `text` with its spaces from the pieces
// of `walk`, which must rebuild the text exactly; nullopt when they do not.
template <class Walk>
std::optional<std::string> PutSpacesBack(const std::string& text, size_t from, size_t to,
                                         Walk& walk) {
    std::string held;
    Piece piece;
    // Up to the piece that starts at or after the value's end: the spaces
    // before it are the value's trailing ones.
    for (size_t at = 0; at < text.size() && at <= to; at += piece.bytes.size()) {
        if (!walk.Next(piece) || text.compare(at, piece.bytes.size(), piece.bytes) != 0) {
            return std::nullopt;
        }
        if (at >= from) held.append(piece.spaces_before, ' ');
        const size_t first = std::max(at, from);
        const size_t last = std::min(at + piece.bytes.size(), to);
        if (first < last) held.append(text, first, last - first);
    }
    return held;
}

}  // namespace

PageText::PageText(std::string body) : body_(std::move(body)) {
    converted_ = BuildText(body_, text_);
}

void PageText::DiscardBody() { std::string().swap(body_); }

std::string PageText::WithSpaces(std::string_view value) const {
    const std::less_equal<const char*> not_after;
    const char* const begin = text_.data();
    if (value.data() == nullptr || !not_after(begin, value.data()) ||
        !not_after(value.data() + value.size(), begin + text_.size())) {
        return {};
    }
    const auto from = static_cast<size_t>(value.data() - begin);
    const size_t to = from + value.size();
    std::optional<std::string> held;
    if (converted_) {
        ConvertedWalk walk(body_);
        held = PutSpacesBack(text_, from, to, walk);
    } else {
        BodyWalk walk(body_);
        held = PutSpacesBack(text_, from, to, walk);
    }
    // A walk that does not rebuild the text (the body was discarded) puts
    // no space back.
    return held ? std::move(*held) : std::string(value);
}

std::string BuildPageText(std::string_view body) {
    std::string text;
    BuildText(body, text);
    return text;
}

}  // namespace wr745n
