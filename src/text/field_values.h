// Small readers the queries apply to a raw field text.
#pragma once

#include <cstdint>
#include <string_view>

namespace wr745n {

// text.substr(start, count), clamped: a negative count or a start outside
// the text gives the empty text, a count past the end is cut at the end.
// A count of 0 at a start inside the text gives an empty view that still
// points there, between the characters that bound it; an empty text that
// fell outside points nowhere (its data() is null).
std::string_view ClampedSubstr(std::string_view text, long long start, long long count);
// From `start` to the end of the text, clamped the same way; a start at the
// very end gives the empty view that points there.
std::string_view ClampedTail(std::string_view text, long long start);

// Reads a decimal number the way C's atoi does: leading white space is
// skipped, an optional sign and the digits after it are taken, reading stops
// at the first other character, and a text without digits reads as 0.
int32_t ReadDecimal(std::string_view text);

// A flag field: true exactly when the number reads 1.
inline bool ReadFlag(std::string_view text) { return ReadDecimal(text) == 1; }

// Position of the first comma in `text`, or -1.
long long FirstComma(std::string_view text);

}  // namespace wr745n
