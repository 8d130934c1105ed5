#include "allocation_counter.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void __libc_free(void* block) noexcept;
}

namespace {

// Initial-exec TLS of the executable needs no allocation of its own, so
// the allocator may touch it from its first call on.
__attribute__((tls_model("initial-exec"))) thread_local uint64_t allocations = 0;
// Bytes held by blocks this thread allocated less those it freed; a block
// freed by another thread counts there, so the figure is for within a call.
__attribute__((tls_model("initial-exec"))) thread_local int64_t held_bytes = 0;
__attribute__((tls_model("initial-exec"))) thread_local int64_t peak_held_bytes = 0;
__attribute__((tls_model("initial-exec"))) thread_local int64_t held_at_reset = 0;

int64_t UsableSize(void* block) {
    return block == nullptr ? 0 : static_cast<int64_t>(malloc_usable_size(block));
}

void* Counted(void* block) {
    ++allocations;
    held_bytes += UsableSize(block);
    peak_held_bytes = std::max(peak_held_bytes, held_bytes);
    return block;
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept { return Counted(__libc_malloc(size)); }

extern "C" void* calloc(size_t count, size_t size) noexcept {
    return Counted(__libc_calloc(count, size));
}

extern "C" void* realloc(void* block, size_t size) noexcept {
    const int64_t before = UsableSize(block);
    void* moved = __libc_realloc(block, size);
    if (moved != nullptr || size == 0) held_bytes -= before;
    return Counted(moved);
}

extern "C" void* memalign(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return Counted(__libc_memalign(alignment, size));
}

extern "C" int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* aligned = __libc_memalign(alignment, size);
    if (aligned == nullptr) return ENOMEM;
    *block = Counted(aligned);
    return 0;
}

extern "C" void free(void* block) noexcept {
    held_bytes -= UsableSize(block);
    __libc_free(block);
}

namespace wr745n::bench {

uint64_t AllocationsOnThisThread() { return allocations; }

void ResetHeapPeakOnThisThread() {
    held_at_reset = held_bytes;
    peak_held_bytes = held_bytes;
}

int64_t HeapPeakOnThisThread() { return peak_held_bytes - held_at_reset; }

}  // namespace wr745n::bench
