#include "fleet_runner.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace wr745nctl {

namespace {

using Clock = std::chrono::steady_clock;

// Owned jointly by the caller and every worker thread: a thread that was
// given up may still return into it after Run() has returned.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;  // only Run() waits on it
    FleetRunner::Task task;
    size_t count = 0;
    size_t next = 0;  // the next router to start
    // Routers from `window_start` up to `next`: started, and not yet handed on.
    std::deque<FleetSlot> window;
    size_t window_start = 0;
    std::map<size_t, Clock::time_point> running;          // start times of the calls in flight
    std::set<size_t> given_up;                            // timed out, their calls still running
    std::vector<std::pair<size_t, bool>> newly_finished;  // router, failed
    size_t finished = 0;
    int live_workers = 0;

    FleetSlot& Slot(size_t index) { return window[index - window_start]; }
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
    while (shared->next < shared->count) {
        const size_t index = shared->next++;
        shared->window.emplace_back();
        shared->running.emplace(index, Clock::now());
        lock.unlock();
        RouterOutcome outcome = RunGuarded(shared->task, index);
        lock.lock();
        if (shared->given_up.erase(index) > 0) {
            // Reported as timed out already; a replacement took this thread's place.
            break;
        }
        shared->running.erase(index);
        const bool failed = outcome.failure.has_value();
        shared->Slot(index).outcome = std::move(outcome);
        shared->newly_finished.emplace_back(index, failed);
        ++shared->finished;
        shared->changed.notify_one();
    }
    --shared->live_workers;
    shared->changed.notify_one();
}

void StartWorker(const std::shared_ptr<Shared>& shared) { std::thread(Work, shared).detach(); }

bool Done(const FleetSlot& slot) { return slot.outcome.has_value() || slot.timed_out; }

}  // namespace

FleetRunner::FleetRunner(size_t count, int jobs, std::chrono::milliseconds timeout)
    : count_(count), jobs_(jobs), timeout_(timeout) {}

void FleetRunner::Run(Task task, const FinishListener& finished, const InOrderSink& in_order,
                      const std::function<void()>& tick) {
    auto shared = std::make_shared<Shared>();
    shared->task = std::move(task);
    shared->count = count_;

    // The workers are started without the lock, so that each begins its
    // first call while the next one is being created.
    const size_t workers = std::min(count_, static_cast<size_t>(std::max(jobs_, 1)));
    shared->live_workers = static_cast<int>(workers);
    for (size_t i = 0; i < workers; ++i) StartWorker(shared);

    std::unique_lock lock(shared->mutex);
    std::vector<std::pair<size_t, bool>> finished_now;
    std::vector<std::pair<size_t, FleetSlot>> ready_now;
    while (true) {
        shared->changed.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return !shared->newly_finished.empty() || shared->finished == count_;
        });
        if (timeout_.count() > 0) {
            const auto now = Clock::now();
            for (auto call = shared->running.begin(); call != shared->running.end();) {
                if (now - call->second < timeout_) {
                    ++call;
                    continue;
                }
                const size_t index = call->first;
                shared->Slot(index).timed_out = true;
                shared->newly_finished.emplace_back(index, true);
                ++shared->finished;
                shared->given_up.insert(index);
                call = shared->running.erase(call);
                if (shared->next < count_) {
                    ++shared->live_workers;
                    StartWorker(shared);
                }
            }
        }
        finished_now.swap(shared->newly_finished);
        // The outcomes move out of the shared window: the listeners run
        // without the lock, and nothing is kept once handed on.
        while (!shared->window.empty() && Done(shared->window.front())) {
            ready_now.emplace_back(shared->window_start, std::move(shared->window.front()));
            shared->window.pop_front();
            ++shared->window_start;
        }
        const bool all_done = shared->finished == count_;
        lock.unlock();
        for (const auto& [index, failed] : finished_now) finished(index, failed);
        for (auto& [index, slot] : ready_now) in_order(index, std::move(slot));
        finished_now.clear();
        ready_now.clear();
        tick();
        lock.lock();
        if (all_done) break;
    }
    // The workers that still hold a router are exactly the given-up ones.
    shared->changed.wait(
        lock, [&] { return shared->live_workers == static_cast<int>(shared->given_up.size()); });
    abandoned_running_ = !shared->given_up.empty();
}

}  // namespace wr745nctl
