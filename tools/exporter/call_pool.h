// Runs the module's calls on a fixed number of threads, so that the
// exporter never has more calls in flight than its limit. A caller waits for
// its call until a deadline; the module's calls cannot be cancelled, so a
// call still running then is left to finish on its thread, which keeps its
// slot until it returns. A call that has not found a free thread by the
// deadline is never started.
//
// When calls wait, a free thread takes first the calls of probes that have
// already started, then those that would start a probe, and within each the
// one with the earliest deadline: under overload the probes under way
// finish in time instead of every probe slowing down together until none
// does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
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
    // caller is gone by the time it returns. `started`: the call belongs to
    // a probe that has made a call already.
    Wait Run(std::function<void()> call, Clock::time_point deadline, bool started);

    size_t Slots() const { return threads_.size(); }
    size_t InFlight() const;
    size_t Waiting() const;

private:
    struct Job;
    struct FirstServed {
        bool operator()(const std::shared_ptr<Job>& a, const std::shared_ptr<Job>& b) const;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::set<std::shared_ptr<Job>, FirstServed> jobs_;
    uint64_t asked_ = 0;  // numbers the jobs in the order they were asked for
    size_t in_flight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace wr745n::exporter
