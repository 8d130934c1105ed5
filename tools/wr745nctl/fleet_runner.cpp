#include "fleet_runner.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wr745nctl {

namespace {

using Clock = std::chrono::steady_clock;

// Owned jointly by the caller and every worker thread: a thread that was
// given up may still return into it after Run() has returned.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    FleetRunner::Task task;
    size_t next = 0;
    std::vector<FleetSlot> slots;
    std::vector<Clock::time_point> started;
    std::vector<bool> running;
    std::vector<size_t> newly_finished;
    size_t finished = 0;
    int live_workers = 0;
    int abandoned_running = 0;
};

RouterOutcome RunGuarded(const FleetRunner::Task& task, size_t index) {
    try {
        return task(index);
    } catch (const std::exception& error) {
        RouterOutcome outcome;
        outcome.failure =
            Diagnosis{FailureKind::OperationFailed, std::string("internal error: ") + error.what()};
        return outcome;
    }
}

// A detached worker holds its own share of the state for as long as it runs.
void Work(std::shared_ptr<Shared> shared) {  // NOLINT(performance-unnecessary-value-param)
    std::unique_lock lock(shared->mutex);
    while (shared->next < shared->slots.size()) {
        const size_t index = shared->next++;
        shared->started[index] = Clock::now();
        shared->running[index] = true;
        lock.unlock();
        RouterOutcome outcome = RunGuarded(shared->task, index);
        lock.lock();
        shared->running[index] = false;
        if (shared->slots[index].timed_out) {
            // Given up already; a replacement thread took this one's place.
            --shared->abandoned_running;
            break;
        }
        shared->slots[index].outcome = std::move(outcome);
        shared->newly_finished.push_back(index);
        ++shared->finished;
        shared->changed.notify_all();
    }
    --shared->live_workers;
    shared->changed.notify_all();
}

void StartWorker(const std::shared_ptr<Shared>& shared) {
    ++shared->live_workers;
    std::thread(Work, shared).detach();
}

}  // namespace

FleetRunner::FleetRunner(size_t count, int jobs, std::chrono::milliseconds timeout)
    : count_(count), jobs_(jobs), timeout_(timeout) {}

std::vector<FleetSlot> FleetRunner::Run(Task task, const Listener& finished,
                                        const Listener& in_order,
                                        const std::function<void()>& tick) {
    auto shared = std::make_shared<Shared>();
    shared->task = std::move(task);
    shared->slots.resize(count_);
    shared->started.resize(count_);
    shared->running.resize(count_, false);

    std::unique_lock lock(shared->mutex);
    const size_t workers = std::min(count_, static_cast<size_t>(jobs_));
    for (size_t i = 0; i < workers; ++i) StartWorker(shared);

    size_t emitted = 0;
    while (true) {
        shared->changed.wait_for(lock, std::chrono::milliseconds(100),
                                 [&] { return !shared->newly_finished.empty(); });
        if (timeout_.count() > 0) {
            const auto now = Clock::now();
            for (size_t i = 0; i < count_; ++i) {
                if (!shared->running[i] || shared->slots[i].timed_out ||
                    now - shared->started[i] < timeout_) {
                    continue;
                }
                shared->slots[i].timed_out = true;
                shared->newly_finished.push_back(i);
                ++shared->finished;
                ++shared->abandoned_running;
                if (shared->next < count_) StartWorker(shared);
            }
        }
        // Copies, so that the listeners run without the lock.
        std::vector<std::pair<size_t, FleetSlot>> done_now, ready_now;
        for (const size_t index : shared->newly_finished)
            done_now.emplace_back(index, shared->slots[index]);
        shared->newly_finished.clear();
        while (emitted < count_ &&
               (shared->slots[emitted].outcome || shared->slots[emitted].timed_out)) {
            ready_now.emplace_back(emitted, shared->slots[emitted]);
            ++emitted;
        }
        const bool all_done = shared->finished == count_;
        lock.unlock();
        for (const auto& [index, slot] : done_now) finished(index, slot);
        for (const auto& [index, slot] : ready_now) in_order(index, slot);
        tick();
        lock.lock();
        if (all_done) break;
    }
    // The workers that still hold a router are exactly the given-up ones.
    shared->changed.wait(lock, [&] { return shared->live_workers == shared->abandoned_running; });
    abandoned_running_ = shared->abandoned_running > 0;
    return shared->slots;
}

}  // namespace wr745nctl
