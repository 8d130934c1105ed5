// Heap allocations made by the calling thread: the benchmark binary replaces
// malloc, calloc and realloc with counting versions that hand the work to
// the C library's allocator. Everything in the process allocates through
// them (operator new, libcurl, the module), and each thread counts only its
// own, so the emulator's threads never show in a call's figure.
#pragma once

#include <cstdint>

namespace wr745n::bench {

uint64_t AllocationsOnThisThread();

}  // namespace wr745n::bench
