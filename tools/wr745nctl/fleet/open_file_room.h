// Every call in flight holds a few open files: the module's connection and
// its HTTP library's wake-up pair, and after a failure the diagnosis's own
// request. Two things stand in the way of a thousand such calls:
// - many systems start programs with a soft limit of 1024 open files, and a
//   call refused a socket would look like an unreachable router;
// - the kernel grows a process's table of open files by doubling it, and in
//   a process of many threads each growth waits for an RCU grace period,
//   while every thread that opens a file waits too: growing from 64 to some
//   thousands of entries in the middle of the first calls held each of them
//   up by tens of milliseconds.
#pragma once

#include <string>

namespace wr745n::ctl {

// Raises the soft limit on open files towards the hard one as far as
// `calls` calls in flight need, and grows the table of open files to that
// size at once. Call it before starting any thread. Returns a warning to
// show when the hard limit is too low for them, else an empty text.
std::string MakeRoomForOpenFiles(int calls);

}  // namespace wr745n::ctl
