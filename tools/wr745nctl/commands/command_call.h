// One command on one router, as one-router and fleet mode both make it:
// the command (or, for a dry run, its description), timed, and after a
// failure what went wrong.
#pragma once

#include <optional>
#include <string>

#include "commands/command.h"
#include "core/options.h"

namespace wr745n::ctl {

struct RouterOutcome {
    CommandResult result;
    std::optional<Diagnosis> failure;  // set when the command failed
    double seconds = 0;
};

// Runs the command's handler from the command table, or for a dry run its
// description, and times it.
CommandResult RunCommand(const Invocation& invocation, const CommandContext& context);

// RunCommand; after a failure the router is asked what went wrong
// (DiagnoseFailure), unless the command knows it already.
RouterOutcome CallRouter(const Invocation& invocation, const CommandContext& context);

// The context a command runs in for `login`.
CommandContext ContextFor(const Module& module, RouterLogin login, const CliOptions& options,
                          std::string new_secret);

}  // namespace wr745n::ctl
