// One command on one router, as one-router and fleet mode both make it:
// the command (or, for a dry run, its description) and, after a failure,
// what went wrong.
#pragma once

#include "cli_options.h"
#include "commands.h"
#include "fleet_runner.h"

namespace wr745nctl {

// After a failure the router is asked what went wrong (DiagnoseFailure),
// unless the command knows it already.
RouterOutcome CallRouter(const Invocation& invocation, const CommandContext& context);

// The context a command runs in for `login`.
CommandContext ContextFor(const Module& module, RouterLogin login, const CliOptions& options,
                          std::string new_secret);

}  // namespace wr745nctl
