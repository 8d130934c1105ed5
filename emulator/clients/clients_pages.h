// The DHCP client list, the wireless station list and the system log.
#pragma once

#include "router_page.h"

namespace wr745n::emulator {

std::string RenderHostListPage(const RouterState& state);
std::string RenderStationPage(const RouterState& state);
std::string RenderLogPage(const RouterState& state);

}  // namespace wr745n::emulator
