// The wireless network page and form, and the wireless security page and form.
#pragma once

#include "router_page.h"

namespace wr745n::emulator {

std::string RenderWirelessNetworkPage(const RouterState& state);
std::optional<FormOutcome> HandleWirelessNetworkForm(FormFields& fields, RouterState& state);

std::string RenderWirelessSecurityPage(const RouterState& state);
std::optional<FormOutcome> HandleWirelessSecurityForm(FormFields& fields, RouterState& state);

}  // namespace wr745n::emulator
