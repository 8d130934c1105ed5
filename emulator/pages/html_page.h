// The HTML frame around a page's script, and its conversion to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::emulator {

// A page declaring charset gb2312, holding `script` in a script element and
// `heading` (GBK bytes) as visible text.
std::string HtmlPage(std::string_view heading, std::string_view script);

// The same page as UTF-8 bytes, its charset declaration naming "utf-8".
std::string ToUtf8Page(std::string_view gbk_page);

}  // namespace wr745n::emulator
