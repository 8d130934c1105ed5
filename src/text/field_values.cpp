/*
 * Cuts views and reads numbers from page text without throwing or reading past its end. Offsets
 * are signed because callers compute them by subtraction and may land below zero; both cutters
 * test for that before converting to size_t. Their results share the caller's memory.
 */
#include "text/field_values.h"

#include <algorithm>
#include <climits>

namespace wr745n {

std::string_view ClampedSubstr(std::string_view text, long long start, long long count) {
    if (count < 0 || start < 0 || static_cast<unsigned long long>(start) >= text.size()) return {};
    const size_t from = static_cast<size_t>(start);
    const size_t length = std::min(static_cast<size_t>(count), text.size() - from);
    return text.substr(from, length);
}

std::string_view ClampedTail(std::string_view text, long long start) {
    if (start < 0 || static_cast<unsigned long long>(start) > text.size()) return {};
    return text.substr(static_cast<size_t>(start));
}

int32_t ReadDecimal(std::string_view text) {
    size_t i = 0;
    const auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Like glibc's atoi (a long read by strtol, then narrowed): saturate at
    // the long range, then keep the low 32 bits.
    unsigned long long magnitude = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, so magnitude * 10 + digit never exceeds LLONG_MAX; once
        // saturated, further digits are only skipped.
        if (magnitude > (static_cast<unsigned long long>(LLONG_MAX) - digit) / 10) saturated = true;
        if (!saturated) magnitude = magnitude * 10 + digit;
    }
    long long value;
    if (saturated) {
        value = negative ? LLONG_MIN : LLONG_MAX;
    } else {
        value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    }
    // "4294967297" is 2^32 + 1 and reads as 1. Twenty nines saturate to LLONG_MAX, whose low 32
    // bits are all ones, and read as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

long long FirstComma(std::string_view text) {
    const size_t at = text.find(',');
    return at == std::string_view::npos ? -1 : static_cast<long long>(at);
}

}  // namespace wr745n
