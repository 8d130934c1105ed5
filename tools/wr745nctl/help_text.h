// --help for the tool, for fleet mode and for each command.
#pragma once

#include <string>

#include "command_table.h"

namespace wr745nctl {

std::string ToolHelp();
std::string FleetHelp();
std::string CommandHelp(const CommandDef& command);

}  // namespace wr745nctl
