// How many terminal columns a UTF-8 text takes, so that tables of Chinese
// host names still line up.
#pragma once

#include <string_view>

namespace wr745n::ctl {

size_t DisplayWidth(std::string_view utf8);

}  // namespace wr745n::ctl
