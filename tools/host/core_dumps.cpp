#include "host/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace wr745n::host {

bool ForbidCoreDumps() {
    // Non-dumpable alone still lets a kernel set to dump such processes for
    // root (fs.suid_dumpable 2) write one; a limit of 0 writes none to a file.
    const rlimit none{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && limited;
}

}  // namespace wr745n::host
