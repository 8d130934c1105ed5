// Every path the router answers, with its page and its form.
#pragma once

#include <string_view>

#include "router_page.h"

namespace wr745n::emulator {

// The entry for `path` (without query string), or null for an unknown path.
const RouterPage* FindRouterPage(std::string_view path);

}  // namespace wr745n::emulator
