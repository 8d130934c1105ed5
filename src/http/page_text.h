// Turns a page body as the router sent it into the page text every reader
// works on: each line followed by CR LF (a last line without a line feed
// too), no space characters, and pages that mention UTF-8 converted to code
// page 936.
#pragma once

#include <string>
#include <string_view>

namespace wr745n {

std::string BuildPageText(std::string_view body);

}  // namespace wr745n
