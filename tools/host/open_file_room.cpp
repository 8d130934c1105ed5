#include "host/open_file_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <limits>

namespace wr745n::host {

namespace {

// Opens a file numbered `highest` for a moment: the table grows to hold it
// now, while the process has one thread, and never shrinks.
void GrowTableTo(size_t highest) {
    const int any = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0) return;
    const int high = fcntl(any, F_DUPFD_CLOEXEC, static_cast<int>(highest));
    if (high >= 0) close(high);
    close(any);
}

}  // namespace

OpenFileRoom MakeRoomForOpenFiles(size_t needed) {
    OpenFileRoom room{needed, 0};
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return room;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        const rlim_t wanted =
            limit.rlim_max == RLIM_INFINITY || limit.rlim_max > needed ? needed : limit.rlim_max;
        const rlimit raised{wanted, limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit.rlim_cur = wanted;
    }
    constexpr size_t kMostFiles = std::numeric_limits<int>::max();
    room.allowed = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kMostFiles
                       ? kMostFiles
                       : static_cast<size_t>(limit.rlim_cur);
    if (needed > 0) GrowTableTo((room.enough() ? needed : room.allowed) - 1);
    return room;
}

}  // namespace wr745n::host
