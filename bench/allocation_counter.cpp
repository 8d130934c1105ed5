#include "allocation_counter.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
}

namespace {

// Initial-exec TLS of the executable needs no allocation of its own, so
// the allocator may touch it from its first call on.
__attribute__((tls_model("initial-exec"))) thread_local uint64_t allocations = 0;

}  // namespace

extern "C" void* malloc(size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    ++allocations;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept {
    ++allocations;
    return __libc_realloc(block, size);
}

namespace wr745n::bench {

uint64_t AllocationsOnThisThread() { return allocations; }

}  // namespace wr745n::bench
