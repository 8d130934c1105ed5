// The user-facing refusal messages. The texts are code page 936 (GBK); they
// are shown on standard error as one UTF-8 line.
#pragma once

#include <string_view>

namespace wr745n {

void ShowMessage(std::string_view gbk_text);

}  // namespace wr745n
