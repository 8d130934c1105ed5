// Heap allocations made by the calling thread, and the heap bytes it holds:
// the benchmark binary replaces malloc, calloc, realloc, the aligned
// allocators and free with counting versions that hand the work to the C
// library's allocator. Everything in the process allocates through them
// (operator new, libcurl, the module), and each thread counts only its own,
// so the emulator's threads never show in a call's figure.
#pragma once

#include <cstdint>

namespace wr745n::bench {

uint64_t AllocationsOnThisThread();

// The most heap this thread has held (in the allocator's usable sizes)
// above what it held when the peak was last reset.
void ResetHeapPeakOnThisThread();
int64_t HeapPeakOnThisThread();

}  // namespace wr745n::bench
