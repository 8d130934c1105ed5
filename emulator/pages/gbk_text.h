// Conversion between the router's GBK bytes and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wr745n::emulator {

// GBK to UTF-8; a byte that is no GBK character is passed on as '?'.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 to GBK; nullopt when `utf8` is not UTF-8 or holds a character that
// GBK lacks.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

}  // namespace wr745n::emulator
