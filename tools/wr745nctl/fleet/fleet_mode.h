// wr745nctl fleet --inventory FILE [--jobs N] COMMAND [ARGS].
#pragma once

#include "core/options.h"

namespace wr745n::ctl {

// Returns the exit status: 0 when every router succeeded, 1 otherwise, and
// 128 + the signal's number when SIGINT or SIGTERM stopped the run.
// Throws UsageError for mistakes on the command line or in the inventory.
int RunFleet(const CliOptions& options);

}  // namespace wr745n::ctl
