// Every command the tool knows, each one entry with all its traits.
#pragma once

#include <span>
#include <string>

#include "commands/command.h"

namespace wr745n::ctl {

std::span<const CommandDef> AllCommands();

// The command whose words start `words`, longest match first, or null.
const CommandDef* FindCommand(std::span<const std::string> words);

// How many words a command's name has: 2 for "wifi name".
size_t WordCount(std::string_view name);

}  // namespace wr745n::ctl
