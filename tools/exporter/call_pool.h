// Runs the module's calls on a fixed number of threads, so that the
// exporter never has more calls in flight than its limit. A caller waits for
// its call until a deadline; the module's calls cannot be cancelled, so a
// call still running then is left to finish on its thread, which keeps its
// slot until it returns. A call that has not found a free thread by the
// deadline is never started.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wr745n::exporter {

class CallPool {
public:
    using Clock = std::chrono::steady_clock;

    enum class Wait {
        Done,          // the call returned before the deadline
        NoSlot,        // no thread was free before the deadline: not started
        StillRunning,  // started, and running past the deadline
    };

    explicit CallPool(size_t slots);
    // Waits for the threads, so only once no call is in flight (InFlight()).
    ~CallPool();
    CallPool(const CallPool&) = delete;
    CallPool& operator=(const CallPool&) = delete;

    // `call` must own everything it touches: when the wait ends first, the
    // caller is gone by the time it returns.
    Wait Run(std::function<void()> call, Clock::time_point deadline);

    size_t Slots() const { return threads_.size(); }
    size_t InFlight() const;

private:
    struct Job;
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<Job>> jobs_;
    size_t in_flight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace wr745n::exporter
