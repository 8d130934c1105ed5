// Every path the router answers, with its page and its form.
#pragma once

#include <span>
#include <string_view>

#include "router_page.h"

namespace wr745n::emulator {

// The entry for `path` (without query string), or null for an unknown path.
const RouterPage* FindRouterPage(std::string_view path);

// Every entry, in the order of the router's menu.
std::span<const RouterPage> RouterPages();

}  // namespace wr745n::emulator
