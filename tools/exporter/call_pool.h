// Runs the probes' work on a fixed number of threads, one module call at a
// time each, so that the exporter never has more calls in flight than its
// limit. A probe runs whole on one thread: once it has a slot it keeps it
// from its first call to its last, so under overload the probes under way
// finish instead of every probe slowing down together until none does, and
// a slot never waits between two calls of a probe.
//
// A caller waits for its work until a deadline; the module's calls cannot
// be cancelled, so work still running then is left to finish on its thread,
// which keeps its slot until it returns. Work that has not found a free
// thread by its latest start is never started: it would only end at its
// deadline with little done. Waiting work is taken earliest deadline first.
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
        Done,          // the work returned before the deadline
        NoSlot,        // no thread was free before the latest start: not started
        StillRunning,  // started, and running past the deadline
    };

    explicit CallPool(size_t slots);
    // Waits for the threads, so only once nothing is in flight (InFlight()).
    ~CallPool();
    CallPool(const CallPool&) = delete;
    CallPool& operator=(const CallPool&) = delete;

    // `work` must own everything it touches: when the wait ends first, the
    // caller is gone by the time it returns. `latest_start` is at most
    // `deadline`.
    Wait Run(std::function<void()> work, Clock::time_point latest_start,
             Clock::time_point deadline);

    size_t Slots() const { return threads_.size(); }
    size_t InFlight() const;
    size_t Waiting() const;

private:
    struct Job;
    struct EarliestFirst {
        bool operator()(const std::shared_ptr<Job>& a, const std::shared_ptr<Job>& b) const;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::set<std::shared_ptr<Job>, EarliestFirst> jobs_;
    uint64_t asked_ = 0;  // numbers the jobs in the order they were asked for
    size_t in_flight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace wr745n::exporter
