// The threads that serve connections. Each takes its next connection from
// the listeners itself and serves it from accept to close, so that a burst
// of clients is accepted by many threads at once and no connection is
// handed from one thread to another. The pool grows while every worker is
// busy (a delayed answer holds its worker), up to a ceiling, so that many
// slow answers can be held at once without a thread per router.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "listener_set.h"

namespace wr745n::emulator {

class WorkerPool {
public:
    using Serve = std::function<void(size_t router, int fd)>;

    WorkerPool(ListenerSet& listeners, size_t max_workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts the first workers; `serve` answers one connection and closes it.
    void Start(Serve serve);
    // Joins every worker; the listeners must have stopped accepting, and
    // whatever `serve` waits for must have been told to stop.
    void Join();

private:
    void Work();
    void Grow();

    ListenerSet& listeners_;
    const size_t max_workers_;
    Serve serve_;
    std::mutex mutex_;  // guards workers_ and joining_
    std::vector<std::thread> workers_;
    bool joining_ = false;
    std::atomic<size_t> idle_{0};  // workers waiting for a connection, or about to
};

}  // namespace wr745n::emulator
