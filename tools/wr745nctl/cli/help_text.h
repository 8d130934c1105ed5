// --help for the tool, for fleet mode and for each command.
#pragma once

#include <string>

#include "commands/command_table.h"

namespace wr745n::ctl {

std::string ToolHelp();
std::string FleetHelp();
std::string CommandHelp(const CommandDef& command);

}  // namespace wr745n::ctl
