// The command line: options anywhere before "--", then the router's address
// (or "fleet") and the command words with their arguments.
#pragma once

#include "core/options.h"

namespace wr745n::ctl {

// Throws UsageError for an option it does not know or cannot take.
CliOptions ParseCommandLine(int argc, char** argv);

}  // namespace wr745n::ctl
