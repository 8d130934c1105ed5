// The WAN settings pages and forms: dynamic IP, static IP and PPPoE.
#pragma once

#include "router_page.h"

namespace wr745n::emulator {

std::string RenderDynamicIpPage(const RouterState& state);
std::optional<FormOutcome> HandleDynamicIpForm(FormFields& fields, RouterState& state);

std::string RenderStaticIpPage(const RouterState& state);
std::optional<FormOutcome> HandleStaticIpForm(FormFields& fields, RouterState& state);

std::string RenderPppoePage(const RouterState& state);
std::optional<FormOutcome> HandlePppoeForm(FormFields& fields, RouterState& state);

}  // namespace wr745n::emulator
