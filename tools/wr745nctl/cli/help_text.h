// --help for the tool, for fleet mode and for each command.
#pragma once

#include <string>

#include "commands/command_table.h"

namespace wr745n::ctl {

// `options` is the option list to show, as CommandLine::OptionHelp gives it.
std::string ToolHelp(const std::string& options);
std::string FleetHelp(const std::string& options);
std::string CommandHelp(const CommandDef& command);

}  // namespace wr745n::ctl
