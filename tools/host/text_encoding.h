// The router and the plug-in speak code page 936 (GBK); the terminal speaks
// UTF-8. Conversions in both directions, with iconv.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::host {

// For display: bytes that are not GBK become U+FFFD, so the result is
// always valid UTF-8.
std::string GbkToUtf8(std::string_view gbk);

// For texts the user types that go to the router. False when the text is
// not valid UTF-8 or holds a character that GBK cannot write.
bool Utf8ToGbk(std::string_view utf8, std::string* gbk);

}  // namespace wr745n::host
