// Keeps the secrets a program holds (an administrator's password, a
// wireless key, a PPPoE password) out of core files and away from other
// processes.
#pragma once

namespace wr745n::host {

// Makes the process non-dumpable (no core file; other users' processes, and
// any without the capability to trace every process, can neither trace it
// nor read its memory or environment through /proc) and its core file
// limit 0. False when the kernel refused. Call it before the first secret
// is read: the setting holds for the rest of the process's life.
bool ForbidCoreDumps();

}  // namespace wr745n::host
