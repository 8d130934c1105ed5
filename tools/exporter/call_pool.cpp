/*
 * Hands work from calling threads to a fixed set of worker threads and lets each caller wait with
 * a time limit. Run queues a job and waits on that job's own condition variable, first for it to
 * start and then for it to end; Work, the loop of each thread, takes the first job of the ordered
 * queue and moves it from Queued through Running to Done. The queue, the counters and the job
 * states change only under the one mutex, which is released while the work runs.
 */
#include "call_pool.h"

#include <tuple>

namespace wr745n::exporter {

// Shared by the waiting caller and the worker, so it outlives whichever lets go of it first.
struct CallPool::Job {
    enum class State { Queued, Running, Done };
    std::function<void()> work;
    Clock::time_point deadline;
    uint64_t number = 0;
    State state = State::Queued;  // under the pool's mutex
    std::condition_variable changed;
};

bool CallPool::EarliestFirst::operator()(const std::shared_ptr<Job>& a,
                                         const std::shared_ptr<Job>& b) const {
    // The number breaks ties. Without it the set would take two jobs with equal deadlines for the
    // same one and drop the second.
    return std::tie(a->deadline, a->number) < std::tie(b->deadline, b->number);
}

CallPool::CallPool(size_t slots) {
    const std::lock_guard lock(mutex_);
    threads_.reserve(slots);
    // Each thread starts by locking the mutex held here, so none takes a job until all are
    // created.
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

CallPool::Wait CallPool::Run(std::function<void()> work, Clock::time_point latest_start,
                             Clock::time_point deadline) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->deadline = deadline;
    std::unique_lock lock(mutex_);
    // Set before the insert, as number and deadline form the set's key and must not change while
    // the job is in it.
    job->number = asked_++;
    jobs_.insert(job);
    queued_.notify_one();
    job->changed.wait_until(lock, latest_start, [&] { return job->state != Job::State::Queued; });
    if (job->state == Job::State::Queued) {
        // The lock is held since the state was read, so no worker can take the job in between.
        jobs_.erase(job);
        return Wait::NoSlot;
    }
    job->changed.wait_until(lock, deadline, [&] { return job->state == Job::State::Done; });
    return job->state == Job::State::Done ? Wait::Done : Wait::StillRunning;
}

void CallPool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // Tested instead of stopping_, so jobs still queued at shutdown are run before the threads
        // end.
        if (jobs_.empty()) return;  // stopping
        const std::shared_ptr<Job> job = *jobs_.begin();
        jobs_.erase(jobs_.begin());
        job->state = Job::State::Running;
        job->changed.notify_all();
        ++in_flight_;
        lock.unlock();
        try {
            job->work();
        } catch (...) {
            // The work's owner sees no result and counts it as failed.
        }
        lock.lock();
        --in_flight_;
        job->state = Job::State::Done;
        // This destroys the work's captures under the mutex, so their destructors must not call
        // back into the pool.
        job->work = nullptr;  // what it owned goes now, not when the waiter wakes
        job->changed.notify_all();
    }
}

}  // namespace wr745n::exporter
