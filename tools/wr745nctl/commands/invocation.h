// Reading a command line's command words and arguments into an invocation.
#pragma once

#include <span>
#include <string>

#include "commands/command.h"
#include "core/options.h"

namespace wr745n::ctl {

// Reads the command words and arguments (without the address), and the
// options that only some commands take (--dry-run, --wait, --output,
// --values). Throws UsageError naming the command when they do not fit.
Invocation ParseInvocation(std::span<const std::string> words, const CliOptions& options);

}  // namespace wr745n::ctl
