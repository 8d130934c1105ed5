// Numbers that operators type (options, arguments, configuration values),
// read whole with std::from_chars: decimal digits only, a leading '-' the
// only sign, no blanks and nothing after the number.
#pragma once

#include <optional>
#include <string_view>

namespace wr745n::host {

// `text` as a whole number from `low` to `high`; nullopt for anything else,
// a number out of that range included.
std::optional<long long> WholeNumber(std::string_view text, long long low, long long high);

// `text` as a decimal number (a fraction and an exponent allowed: "1.5",
// "6e1") from `low` to `high`; nullopt for anything else, NaN included.
std::optional<double> DecimalNumber(std::string_view text, double low, double high);

// The same, but a number above `high`, one too large for a double included,
// is `high`, and one too small for a double is 0: for a limit that the
// other side may give as generously as it likes. "inf" and "nan" are no
// numbers here either.
std::optional<double> DecimalNumberAtMost(std::string_view text, double low, double high);

}  // namespace wr745n::host
