#include "worker_pool.h"

namespace wr745n::emulator {

WorkerPool::WorkerPool(size_t max_workers) : max_workers_(max_workers) {}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (shutting_down_) return;
        jobs_.push_back(std::move(job));
        if (idle_ < jobs_.size() && workers_.size() < max_workers_) {
            workers_.emplace_back([this] { Work(); });
        }
    }
    cv_.notify_one();
}

void WorkerPool::Shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        shutting_down_ = true;
        workers.swap(workers_);
    }
    cv_.notify_all();
    for (auto& worker : workers) worker.join();
    std::lock_guard lock(mutex_);
    shutting_down_ = false;
    idle_ = 0;
}

void WorkerPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        cv_.wait(lock, [this] { return !jobs_.empty() || shutting_down_; });
        --idle_;
        if (jobs_.empty()) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace wr745n::emulator
