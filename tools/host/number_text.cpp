#include "host/number_text.h"

#include <charconv>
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

std::optional<double> DecimalNumber(std::string_view text, double low, double high) {
    const std::optional<double> number = Whole<double>(text, std::chars_format::general);
    // Written so that NaN, which compares false with everything, is refused.
    if (!number || !(*number >= low && *number <= high)) return std::nullopt;
    return number;
}

}  // namespace wr745n::host
