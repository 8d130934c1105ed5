#include "worker_pool.h"

namespace wr745n::emulator {
namespace {

// Workers started at once when none is left waiting: the pool doubles in
// a few rounds under a burst, rather than one thread at a time.
constexpr size_t kGrowth = 2;

}  // namespace

WorkerPool::WorkerPool(ListenerSet& listeners, size_t max_workers)
    : listeners_(listeners), max_workers_(max_workers) {}

WorkerPool::~WorkerPool() { Join(); }

void WorkerPool::Start(Serve serve) {
    {
        std::lock_guard lock(mutex_);
        serve_ = std::move(serve);
        joining_ = false;
    }
    Grow();
}

void WorkerPool::Grow() {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < kGrowth && !joining_ && workers_.size() < max_workers_; ++i) {
        ++idle_;
        workers_.emplace_back([this] { Work(); });
    }
}

void WorkerPool::Join() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        joining_ = true;
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
    idle_ = 0;
}

void WorkerPool::Work() {
    for (;;) {
        size_t router = 0;
        const int fd = listeners_.Accept(&router);
        if (fd < 0) return;
        // The last waiting worker took this one: more wait for the next.
        if (idle_.fetch_sub(1) == 1) Grow();
        serve_(router, fd);
        ++idle_;
    }
}

}  // namespace wr745n::emulator
