// One command against one router: wr745nctl ADDRESS COMMAND [ARGS].
#pragma once

#include "core/options.h"

namespace wr745n::ctl {

// Returns the exit status. Throws UsageError for mistakes on the command line.
int RunSingleRouter(const CliOptions& options);

}  // namespace wr745n::ctl
