// Keeps the administrator password that the program holds out of core
// files and away from other processes.
#pragma once

namespace wr745n::emulator {

// Makes the process non-dumpable (no core file; other users' processes, and
// any without the ptrace capability, can neither trace it nor read its
// memory or environment through /proc) and its core file limit 0. False
// when the kernel refused.
bool ForbidCoreDumps();

}  // namespace wr745n::emulator
