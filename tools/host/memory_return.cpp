#include "host/memory_return.h"

#include <malloc.h>

namespace wr745n::host {

void ReturnLargeBuffersToTheSystem() {
    // A threshold set by the program stays fixed: glibc no longer moves it
    // (nor the heaps' trim threshold) after a large free.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): called before the threads start
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

}  // namespace wr745n::host
