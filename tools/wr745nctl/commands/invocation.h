// Reading a command line's command words and arguments into an invocation.
#pragma once

#include <span>
#include <string>

#include "commands/command.h"
#include "core/options.h"

namespace wr745n::ctl {

// A command named on the command line, and the words after its name.
struct NamedCommand {
    const CommandDef* command = nullptr;
    std::span<const std::string> arguments;
};

// The command `words` name (without the address). Throws UsageError for
// none: no words, or a command or a word under a command that the tool does
// not know, naming the commands it knows there and those nearest to it.
NamedCommand ResolveCommand(std::span<const std::string> words);

// Reads the command words and arguments (without the address), and the
// options that only some commands take (--dry-run, --wait, --output,
// --values). Throws UsageError naming the command when they do not fit.
Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options);

}  // namespace wr745n::ctl
