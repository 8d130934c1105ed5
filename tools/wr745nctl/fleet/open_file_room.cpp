#include "fleet/open_file_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace wr745n::ctl {

namespace {

// A call's own files, with room for a diagnosis; and the tool's own.
constexpr rlim_t kFilesPerCall = 6;
constexpr rlim_t kFilesOfTheTool = 64;

// Opens a file numbered `highest` for a moment: the table grows to hold it
// now, while the process has one thread, and never shrinks.
void GrowTableTo(rlim_t highest) {
    const int any = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0) return;
    const int high = fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(highest));
    if (high >= 0) close(high);
    close(any);
}

}  // namespace

std::string MakeRoomForOpenFiles(int calls) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
    const rlim_t needed = kFilesOfTheTool + kFilesPerCall * static_cast<rlim_t>(calls);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        const rlim_t wanted =
            limit.rlim_max == RLIM_INFINITY || limit.rlim_max > needed ? needed : limit.rlim_max;
        const rlimit raised{wanted, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit.rlim_cur = wanted;
    }
    const bool enough = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed;
    GrowTableTo((enough ? needed : limit.rlim_cur) - 1);
    if (enough) return {};
    return "wr745nctl: warning: " + std::to_string(calls) + " jobs need up to " +
           std::to_string(needed) + " open files, but this system allows " +
           std::to_string(limit.rlim_cur) +
           " (ulimit -n): routers may fail as unreachable; use fewer --jobs or raise the "
           "limit\n";
}

}  // namespace wr745n::ctl
