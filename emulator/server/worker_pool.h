// One pool of threads for the connections of every router. It grows while
// all workers are busy (a delayed answer holds its worker), up to a ceiling,
// so that many slow answers can be held at once without a thread per router.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace wr745n::emulator {

class WorkerPool {
public:
    explicit WorkerPool(size_t max_workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Enqueue(std::function<void()> job);
    // Runs what is queued, then joins every worker.
    void Shutdown();

private:
    void Work();

    const size_t max_workers_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool shutting_down_ = false;
};

}  // namespace wr745n::emulator
