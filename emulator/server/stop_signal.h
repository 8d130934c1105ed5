// A flag that ends every wait of the emulator at once when it stops, so that
// stalls, latencies and idle connections never outlive Stop().
#pragma once

#include <atomic>
#include <chrono>

namespace wr745n::emulator {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    void Reset();
    bool Raised() const { return stopped_.load(); }

    // Waits `duration`; false when the signal was raised before it ran out.
    template <class Rep, class Period>
    bool SleepFor(std::chrono::duration<Rep, Period> duration) const {
        return SleepUntil(
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration));
    }
    bool SleepUntil(std::chrono::steady_clock::time_point deadline) const;

private:
    // Readable from Raise() to Reset(). Every sleeper waits on it in the
    // kernel with its own timer, so that many delayed answers held at once
    // share no lock and each wakes on time.
    int fd_ = -1;
    std::atomic<bool> stopped_{false};
};

}  // namespace wr745n::emulator
