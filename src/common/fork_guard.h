// Work that takes a lock of a library which fork() would copy while another
// thread holds it: curl making a handle, iconv opening or closing a
// conversion (the C library's lock on its table of conversions). The thread
// that forks holds the guard across fork(), so that a child never starts
// with one of those locks taken and stuck on its first call.
#pragma once

namespace wr745n {

// Held for the lifetime of the object; not to be held across a call that
// may fork.
class ForkGuard {
public:
    ForkGuard();
    ~ForkGuard();
    ForkGuard(const ForkGuard&) = delete;
    ForkGuard& operator=(const ForkGuard&) = delete;
};

}  // namespace wr745n
