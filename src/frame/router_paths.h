// Router paths and request pieces that more than one subsystem uses.
#pragma once

#include <string_view>

namespace wr745n {

// The status page: the status array (versions) and the WAN array.
inline constexpr std::string_view kStatusPage = "/userRpm/StatusRpm.htm";

// The field every settings form ends with: the caption of the router's
// "save" button, percent-encoded GBK, sent exactly so.
inline constexpr std::string_view kSaveField = "&Save=%B1%A3+%B4%E6";

}  // namespace wr745n
