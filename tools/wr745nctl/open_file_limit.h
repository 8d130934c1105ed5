// Every call in flight holds a few open files: the module's connection and
// its HTTP library's wake-up pair, and after a failure the diagnosis's own
// request. Many systems start programs with a soft limit of 1024 open
// files, far below what a thousand jobs need, and a call refused a socket
// would look like an unreachable router.
#pragma once

#include <string>

namespace wr745nctl {

// Raises the soft limit on open files towards the hard one as far as `jobs`
// calls in flight need. Returns a warning to show when the hard limit is too
// low for them, else an empty text.
std::string RaiseOpenFileLimit(int jobs);

}  // namespace wr745nctl
