#include "http/page_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace

std::string BuildPageText(std::string_view body) {
    if (body.empty()) return {};
    const bool ends_with_line_feed = body.back() == '\n';
    // Every LF grows by one byte (CR LF) and an unterminated last line by two.
    std::string text;
    text.resize(body.size() + CountLineFeeds(body) + (ends_with_line_feed ? 0 : 2) + kSlack);
    char* out = CopyLines(body, text.data());
    if (!ends_with_line_feed) {
        *out++ = '\r';
        *out++ = '\n';
    }
    text.resize(static_cast<size_t>(out - text.data()));

    // The mention is looked for after the spaces are gone, so a declaration
    // written "charset = utf-8" is found too.
    const bool utf8 = FindEither(text, "utf-8", "UTF-8") != std::string_view::npos;
    if (utf8) return ConvertCharset(text, "UTF-8", "GBK");
    return text;
}

}  // namespace wr745n
