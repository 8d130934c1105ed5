// The text by which the router's start page names its model. Whoever tells
// this model from others looks for it.
#pragma once

#include <string_view>

namespace wr745n {

inline constexpr std::string_view kModelMarker = "TL-WR745N";

}  // namespace wr745n
