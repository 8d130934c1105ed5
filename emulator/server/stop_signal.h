// A flag that ends every wait of the emulator at once when it stops, so that
// stalls, latencies and idle connections never outlive Stop().
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace wr745n::emulator {

class StopSignal {
public:
    void Raise() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        cv_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    bool Raised() const { return stopped_.load(); }

    // Waits `duration`; false when the signal was raised before it ran out.
    template <class Rep, class Period>
    bool SleepFor(std::chrono::duration<Rep, Period> duration) const {
        std::unique_lock lock(mutex_);
        return !cv_.wait_for(lock, duration, [this] { return stopped_.load(); });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    std::atomic<bool> stopped_{false};
};

}  // namespace wr745n::emulator
