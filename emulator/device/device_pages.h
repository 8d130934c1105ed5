// The router's start page, status page and its reboot and factory-reset
// commands.
#pragma once

#include "router_page.h"

namespace wr745n::emulator {

std::string RenderStartPage(const RouterState& state);
std::string RenderStatusPage(const RouterState& state);

std::string RenderRebootPage(const RouterState& state);
std::optional<FormOutcome> HandleReboot(FormFields& fields, RouterState& state);

std::string RenderFactoryResetPage(const RouterState& state);
std::optional<FormOutcome> HandleFactoryReset(FormFields& fields, RouterState& state);

}  // namespace wr745n::emulator
