/*
 * Pairs an atomic flag with an eventfd, so that one raise wakes every sleeping poll. The flag
 * decides what a sleep returns, the descriptor only wakes it. Reset has to clear both before later
 * sleeps can run their full time.
 */
#include "stop_signal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace wr745n::emulator {

StopSignal::StopSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

StopSignal::~StopSignal() {
    if (fd_ >= 0) ::close(fd_);
}

void StopSignal::Raise() {
    // Set before the write, so that a sleeper woken by the descriptor already finds the flag up.
    stopped_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
}

void StopSignal::Reset() {
    stopped_ = false;
    uint64_t count = 0;
    // One read takes the whole count to zero, however many raises there were; with none it fails
    // at once, as the descriptor is non-blocking.
    [[maybe_unused]] auto got = ::read(fd_, &count, sizeof count);
}

bool StopSignal::SleepUntil(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
        if (stopped_) return false;
        // Worked out afresh each round, so an interrupted poll only leads to another wait for the
        // rest.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec wait{static_cast<time_t>(nanoseconds / 1000000000),
                            static_cast<long>(nanoseconds % 1000000000)};
        pollfd signal{fd_, POLLIN, 0};  // an fd of -1 is skipped: a plain sleep
        if (::ppoll(&signal, 1, &wait, nullptr) > 0 && stopped_) return false;
    }
}

}  // namespace wr745n::emulator
