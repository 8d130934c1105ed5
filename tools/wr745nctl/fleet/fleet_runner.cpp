#include "fleet/fleet_runner.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace wr745n::ctl {

using Clock = std::chrono::steady_clock;

// Owned jointly by the runner and every worker thread: a thread that was
// given up may still return into it after Run() has returned.
struct FleetRunState {
    std::mutex mutex;
    std::condition_variable changed;  // only Run() waits on it
    FleetRunner::Task task;
    size_t count = 0;
    size_t next = 0;  // the next router to start
    // Routers from `window_start` up to `next`: started, and not yet handed on.
    std::deque<FleetSlot> window;
    size_t window_start = 0;
    std::map<size_t, Clock::time_point> running;          // start times of the calls in flight
    std::set<size_t> given_up;                            // handed on, their calls still running
    std::vector<std::pair<size_t, bool>> newly_finished;  // router, failed
    size_t finished = 0;  // routers whose turn has ended, whatever the ending
    int live_workers = 0;
    bool stop_requested = false;

    FleetSlot& Slot(size_t index) { return window[index - window_start]; }
};

namespace {

// How often Run() hands on what finished and gives up calls over time.
constexpr std::chrono::milliseconds kLookInterval{5};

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
void Work(std::shared_ptr<FleetRunState> shared) {  // NOLINT(performance-unnecessary-value-param)
    std::unique_lock lock(shared->mutex);
    while (!shared->stop_requested && shared->next < shared->count) {
        const size_t index = shared->next++;
        shared->window.emplace_back();
        shared->running.emplace(index, Clock::now());
        lock.unlock();
        RouterOutcome outcome = RunGuarded(shared->task, index);
        lock.lock();
        if (shared->given_up.erase(index) > 0) {
            // Handed on already (timed out or interrupted); when timed out,
            // a replacement took this thread's place.
            break;
        }
        shared->running.erase(index);
        const bool failed = outcome.failure.has_value();
        shared->Slot(index).outcome = std::move(outcome);
        shared->Slot(index).ending = Ending::Finished;
        shared->newly_finished.emplace_back(index, failed);
        // Run() looks in on its own every few milliseconds; waking it for
        // every router would cost a switch of threads per call.
        if (++shared->finished == shared->count) shared->changed.notify_one();
    }
    --shared->live_workers;
    shared->changed.notify_one();
}

void StartWorker(const std::shared_ptr<FleetRunState>& shared) {
    std::thread(Work, shared).detach();
}

// Calls start in router order, so the calls in flight are also in order of
// their start: the look ends at the first one still within its time.
void GiveUpCallsOverTime(const std::shared_ptr<FleetRunState>& shared,
                         std::chrono::milliseconds timeout) {
    const auto now = Clock::now();
    for (auto call = shared->running.begin(); call != shared->running.end();) {
        if (now - call->second < timeout) break;
        const size_t index = call->first;
        shared->Slot(index).ending = Ending::TimedOut;
        shared->newly_finished.emplace_back(index, true);
        ++shared->finished;
        shared->given_up.insert(index);
        call = shared->running.erase(call);
        if (!shared->stop_requested && shared->next < shared->count) {
            ++shared->live_workers;
            StartWorker(shared);
        }
    }
}

// After Stop(): every call in flight ends as interrupted and every router
// not yet started as not started, so that the whole fleet is handed on.
void EndTheRest(FleetRunState& shared) {
    for (const auto& call : shared.running) {
        shared.Slot(call.first).ending = Ending::Interrupted;
        shared.given_up.insert(call.first);
        ++shared.finished;
    }
    shared.running.clear();
    for (; shared.next < shared.count; ++shared.next) {
        shared.window.emplace_back().ending = Ending::NotStarted;
        ++shared.finished;
    }
}

}  // namespace

FleetRunner::FleetRunner(size_t count, int jobs, std::chrono::milliseconds timeout)
    : count_(count), jobs_(jobs), timeout_(timeout), state_(std::make_shared<FleetRunState>()) {}

void FleetRunner::Stop() {
    const std::lock_guard lock(state_->mutex);
    state_->stop_requested = true;
    state_->changed.notify_one();
}

void FleetRunner::Run(Task task, const FinishListener& finished, const InOrderSink& in_order,
                      const std::function<void()>& tick) {
    const std::shared_ptr<FleetRunState>& shared = state_;
    std::unique_lock lock(shared->mutex);
    shared->task = std::move(task);
    shared->count = count_;

    // The workers are started without the lock, so that each begins its
    // first call while the next one is being created.
    const size_t workers = std::min(count_, static_cast<size_t>(std::max(jobs_, 1)));
    shared->live_workers = static_cast<int>(workers);
    lock.unlock();
    for (size_t i = 0; i < workers; ++i) StartWorker(shared);

    lock.lock();
    std::vector<std::pair<size_t, bool>> finished_now;
    std::vector<std::pair<size_t, FleetSlot>> ready_now;
    while (true) {
        shared->changed.wait_for(lock, kLookInterval, [&] {
            return shared->finished == count_ || shared->stop_requested;
        });
        if (timeout_.count() > 0) GiveUpCallsOverTime(shared, timeout_);
        if (shared->stop_requested) EndTheRest(*shared);
        finished_now.swap(shared->newly_finished);
        // The outcomes move out of the shared window: the listeners run
        // without the lock, and nothing is kept once handed on.
        while (!shared->window.empty() && shared->window.front().ending != Ending::Pending) {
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

}  // namespace wr745n::ctl
