// Every command the tool knows, each one entry with all its traits.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.h"

namespace wr745n::ctl {

std::span<const CommandDef> AllCommands();

// The command whose words start `words`, longest match first, or null.
const CommandDef* FindCommand(std::span<const std::string> words);

// How many words a command's name has: 2 for "wifi name".
size_t WordCount(std::string_view name);

// The words that may follow `group` in a command's name, each once, in the
// table's order: "detect", "info", "wifi" ... for "", "on", "off", "name" ...
// for "wifi"; none for a command that has no others under it.
std::vector<std::string_view> NextCommandWords(std::string_view group);

}  // namespace wr745n::ctl
