// The connection kind the module gives each attached host (HostInfo's
// strType), named for people and for label values.
#pragma once

#include <string>

namespace wr745n::host {

// "wireless" or "unknown"; any other text converted to UTF-8.
std::string ConnectionKindName(const std::string& kind);

}  // namespace wr745n::host
