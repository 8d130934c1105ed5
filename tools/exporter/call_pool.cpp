#include "call_pool.h"

#include <tuple>

namespace wr745n::exporter {

struct CallPool::Job {
    enum class State { Queued, Running, Done };
    std::function<void()> call;
    bool started = false;
    Clock::time_point deadline;
    uint64_t number = 0;
    State state = State::Queued;  // under the pool's mutex
    std::condition_variable changed;
};

bool CallPool::FirstServed::operator()(const std::shared_ptr<Job>& a,
                                       const std::shared_ptr<Job>& b) const {
    return std::make_tuple(!a->started, a->deadline, a->number) <
           std::make_tuple(!b->started, b->deadline, b->number);
}

CallPool::CallPool(size_t slots) {
    threads_.reserve(slots);
    for (size_t i = 0; i < slots; ++i) threads_.emplace_back([this] { Work(); });
}

CallPool::~CallPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_) thread.join();
}

size_t CallPool::InFlight() const {
    const std::lock_guard lock(mutex_);
    return in_flight_;
}

size_t CallPool::Waiting() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

CallPool::Wait CallPool::Run(std::function<void()> call, Clock::time_point deadline, bool started) {
    auto job = std::make_shared<Job>();
    job->call = std::move(call);
    job->started = started;
    job->deadline = deadline;
    std::unique_lock lock(mutex_);
    job->number = asked_++;
    jobs_.insert(job);
    queued_.notify_one();
    job->changed.wait_until(lock, deadline, [&] { return job->state == Job::State::Done; });
    switch (job->state) {
        case Job::State::Done:
            return Wait::Done;
        case Job::State::Queued:
            jobs_.erase(job);
            return Wait::NoSlot;
        default:
            return Wait::StillRunning;
    }
}

void CallPool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping
        const std::shared_ptr<Job> job = *jobs_.begin();
        jobs_.erase(jobs_.begin());
        job->state = Job::State::Running;
        ++in_flight_;
        lock.unlock();
        try {
            job->call();
        } catch (...) {
            // The call's owner sees no result and counts the call as failed.
        }
        lock.lock();
        --in_flight_;
        job->state = Job::State::Done;
        job->call = nullptr;  // what it owned goes now, not when the waiter wakes
        job->changed.notify_all();
    }
}

}  // namespace wr745n::exporter
