#include "text/text_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "text/cpu_features.h"

namespace wr745n {
namespace {

#if defined(__x86_64__)

// A candidate is a start at which the text holds the needles' common byte
// at offset `near` and their common byte at offset `far`; only candidates
// are compared in full. Real needles (markers, "utf-8") rarely pass that
// filter, so the loop runs at the speed of the vector loads.
struct Needles {
    std::string_view one;
    std::string_view other;  // same length as `one`; may be the same text
    size_t near;             // two offsets at which both needles hold the same byte
    size_t far;

    bool MatchAt(const char* at) const {
        return std::memcmp(at, one.data(), one.size()) == 0 ||
               (other.data() != one.data() && std::memcmp(at, other.data(), other.size()) == 0);
    }
};

// Bytes set where a candidate starts among the 32 positions from `at`.
__attribute__((target("avx2"))) inline __m256i CandidatesAvx2(const char* at,
                                                              const Needles& needles,
                                                              __m256i near_byte, __m256i far_byte) {
    const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + needles.near));
    const __m256i far = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + needles.far));
    return _mm256_and_si256(_mm256_cmpeq_epi8(near, near_byte), _mm256_cmpeq_epi8(far, far_byte));
}

// Searches the starts from `from` on whose windows fit in whole rounds of
// 64 bytes, and leaves `from` at the first start it did not search.
__attribute__((target("avx2"))) size_t FindAvx2(std::string_view text, const Needles& needles,
                                                size_t& from) {
    const __m256i near_byte = _mm256_set1_epi8(needles.one[needles.near]);
    const __m256i far_byte = _mm256_set1_epi8(needles.one[needles.far]);
    const char* const base = text.data();
    const size_t reach = needles.one.size() - 1;
    size_t at = from;
    // Two blocks per round, tested together: candidates are rare.
    for (; at + reach + 64 <= text.size(); at += 64) {
        const __m256i low = CandidatesAvx2(base + at, needles, near_byte, far_byte);
        const __m256i high = CandidatesAvx2(base + at + 32, needles, near_byte, far_byte);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any) != 0) continue;
        uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                        static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high)))
                            << 32;
        for (; mask != 0; mask &= mask - 1) {
            const size_t found = at + static_cast<size_t>(__builtin_ctzll(mask));
            if (needles.MatchAt(base + found)) return found;
        }
    }
    from = at;
    return std::string_view::npos;
}

// Needles no longer than the text, with their filter offsets set; only on
// processors with the vector path.
size_t FindNeedles(std::string_view text, const Needles& needles) {
    size_t from = 0;
    const size_t found = FindAvx2(text, needles, from);
    if (found != std::string_view::npos) return found;
    // The few starts the vector loop left at the end, byte by byte.
    const size_t size = needles.one.size();
    for (; from + size <= text.size(); ++from) {
        if (needles.MatchAt(text.data() + from)) return from;
    }
    return std::string_view::npos;
}

#endif

}  // namespace

// Without the vector path the standard library's search is used: on the
// router's pages it runs as fast as a narrower vector filter would.
size_t FindText(std::string_view text, std::string_view needle) {
#if defined(__x86_64__)
    if (needle.size() >= 2 && needle.size() <= text.size() && CpuHasAvx2()) {
        return FindNeedles(text, Needles{needle, needle, 0, needle.size() - 1});
    }
#endif
    return text.find(needle);
}

size_t FindEither(std::string_view text, std::string_view one, std::string_view other) {
#if defined(__x86_64__)
    // The filter needs two offsets at which both spellings agree.
    size_t near = std::string_view::npos;
    size_t far = std::string_view::npos;
    if (one.size() == other.size() && one.size() <= text.size() && CpuHasAvx2()) {
        for (size_t i = 0; i < one.size(); ++i) {
            if (one[i] != other[i]) continue;
            if (near == std::string_view::npos) near = i;
            far = i;
        }
    }
    if (near != far) return FindNeedles(text, Needles{one, other, near, far});
#endif
    return std::min(FindText(text, one), FindText(text, other));
}

}  // namespace wr745n
