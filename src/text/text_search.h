// Finding a short string in a long page text at close to memory speed.
// Pages reach a megabyte and the markers sit near their end, so a byte-wise
// search would dominate a query's own work.
#pragma once

#include <cstddef>
#include <string_view>

namespace wr745n {

// Position of the first occurrence of `needle` in `text`, or npos. An empty
// needle is found at 0. Same answer as std::string_view::find.
size_t FindText(std::string_view text, std::string_view needle);

// Position of the first occurrence of `one` or `other` in `text`, or npos.
// On processors with the vector path, two spellings of the same length that
// agree in at least two places (such as "utf-8" and "UTF-8") take one pass;
// others are searched one after the other.
size_t FindEither(std::string_view text, std::string_view one, std::string_view other);

}  // namespace wr745n
