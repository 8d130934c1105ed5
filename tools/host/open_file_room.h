// Every call in flight holds a few open files: the module's connection and
// its HTTP library's wake-up pair, and after a failure the diagnosis's own
// request. Two things stand in the way of a thousand such calls:
// - many systems start programs with a soft limit of 1024 open files, and a
//   call refused a socket would look like an unreachable router;
// - the kernel grows a process's table of open files by doubling it, and in
//   a process of many threads each growth waits for an RCU grace period,
//   while every thread that opens a file waits too.
#pragma once

#include <cstddef>

namespace wr745n::host {

// A call's own files, with room for a diagnosis.
inline constexpr size_t kOpenFilesPerCall = 6;

struct OpenFileRoom {
    size_t needed = 0;
    size_t allowed = 0;  // the soft limit now
    bool enough() const { return allowed >= needed; }
};

// Raises the soft limit on open files towards the hard one as far as
// `needed`, and grows the table of open files to that size at once. Call it
// before starting any thread.
OpenFileRoom MakeRoomForOpenFiles(size_t needed);

}  // namespace wr745n::host
