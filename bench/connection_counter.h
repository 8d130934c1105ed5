// TCP connections opened by this process: the benchmark binary replaces
// connect() with a version that counts IPv4 stream connections to port 80
// before making the system call. libcurl, in the module and in the baseline
// alike, connects through it.
#pragma once

#include <cstdint>

namespace wr745n::bench {

uint64_t ConnectionsOpened();

// Called on each counted connection, before it is made (nullptr: none).
void SetConnectionObserver(void (*observer)());

}  // namespace wr745n::bench
