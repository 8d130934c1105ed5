#include "host/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace wr745n::host {

namespace {

// The whole text read as T, or nullopt.
template <typename T, typename... Format>
std::optional<T> Whole(std::string_view text, Format... format) {
    T value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, format...);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
    const std::optional<long long> number = Whole<long long>(text);
    if (!number || *number < low || *number > high) return std::nullopt;
    return number;
}

std::optional<double> DecimalNumberAtMost(std::string_view text, double low, double high) {
    double value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || stop != end) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // A well-formed number beyond a double's range: strtod tells which
        // way, +-HUGE_VAL for too large, about 0 for too small.
        value = std::strtod(std::string(text).c_str(), nullptr);
    } else if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (!(value >= low)) return std::nullopt;
    return std::min(value, high);
}

std::optional<double> DecimalNumber(std::string_view text, double low, double high) {
    const std::optional<double> number = Whole<double>(text, std::chars_format::general);
    // Written so that NaN, which compares false with everything, is refused.
    if (!number || !(*number >= low && *number <= high)) return std::nullopt;
    return number;
}

}  // namespace wr745n::host
