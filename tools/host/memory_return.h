// A call of the module may hold a router's whole page two or three times
// over (up to the module's 16 MiB limit each), so a program that runs many
// calls at once reaches hundreds of megabytes at its peak. glibc's malloc
// raises its threshold for mapping a buffer on its own each time a mapped
// buffer is freed, and then keeps later ones of that size in its heaps,
// where what is freed stays for reuse: after one such peak the program
// would stay that large for good.
#pragma once

namespace wr745n::host {

// Once, before the threads that make calls start: buffers of
// kOwnMappingBytes and more are always mapped on their own, so that they go
// back to the system as soon as they are freed.
void ReturnLargeBuffersToTheSystem();

inline constexpr int kOwnMappingBytes = 256 * 1024;

}  // namespace wr745n::host
