// Character set conversion with iconv. Bytes that are not valid in the
// source set, and characters the target set cannot represent, each become
// one '?'.
#pragma once

#include <string>
#include <string_view>

namespace wr745n {

std::string ConvertCharset(std::string_view text, const char* from, const char* to);

}  // namespace wr745n
