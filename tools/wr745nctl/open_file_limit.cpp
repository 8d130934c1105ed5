/*
 * Works out how many open files the given number of jobs needs and lifts the soft limit to that
 * figure, or to the hard limit where that is lower. A warning comes back only if the limit in
 * force afterwards is still too small.
 */
#include "open_file_limit.h"

#include <sys/resource.h>

namespace wr745nctl {

namespace {

// A call's own files, with room for a diagnosis; and the tool's own.
constexpr rlim_t kFilesPerCall = 6;
constexpr rlim_t kFilesOfTheTool = 64;

}  // namespace

std::string RaiseOpenFileLimit(int jobs) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
    const rlim_t needed = kFilesOfTheTool + kFilesPerCall * static_cast<rlim_t>(jobs);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        const rlim_t wanted =
            limit.rlim_max == RLIM_INFINITY || limit.rlim_max > needed ? needed : limit.rlim_max;
        const rlimit raised{wanted, limit.rlim_max};
        // limit.rlim_cur changes only when the raise succeeds, so a refused one also ends in the
        // warning. For 1000 jobs needed is 64 + 6 * 1000 = 6064; with a hard limit of 4096, wanted
        // is 4096 and the warning follows.
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit.rlim_cur = wanted;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return {};
    return "wr745nctl: warning: " + std::to_string(jobs) + " jobs need up to " +
           std::to_string(needed) + " open files, but this system allows " +
           std::to_string(limit.rlim_cur) +
           " (ulimit -n): routers may fail as unreachable; use fewer --jobs or raise the "
           "limit\n";
}

}  // namespace wr745nctl
