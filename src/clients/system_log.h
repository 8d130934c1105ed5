// The router's system log, as the text of its log array.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::clients {

// The log text; nullopt when the page cannot be read or lacks the log array.
std::optional<std::string> ReadSystemLog(const Credentials& credentials);

// The log array's body as the page text holds it; nullopt when the page
// lacks the log array.
std::optional<std::string_view> CutLogText(std::string_view page);

}  // namespace wr745n::clients
