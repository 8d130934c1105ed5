// Runs one task per router on a pool of threads. A task that runs past the
// time limit is given up: its router counts as timed out and a fresh thread
// takes its place, so that a hanging router never holds up the others.
// Outcomes are handed on in router order as soon as every earlier one is
// in, and not kept: memory follows the number of routers in flight, not the
// size of the fleet. A run can be stopped from another thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "commands/command_call.h"
#include "core/host_library.h"

namespace wr745n::ctl {

// How a router's turn ended.
enum class Ending {
    Pending,      // not yet: its call runs or it waits for its turn
    Finished,     // the task returned
    TimedOut,     // given up after the time limit
    Interrupted,  // the run was stopped while its call ran
    NotStarted,   // the run was stopped before its turn
};

struct FleetSlot {
    std::optional<RouterOutcome> outcome;  // set when Finished
    Ending ending = Ending::Pending;
};

// What the runner and its worker threads share; it outlives the runner
// while a given-up call still runs.
struct FleetRunState;

class FleetRunner {
public:
    using Task = std::function<RouterOutcome(size_t index)>;
    using FinishListener = std::function<void(size_t index, bool failed)>;
    using InOrderSink = std::function<void(size_t index, FleetSlot slot)>;

    // `timeout` zero: no limit.
    FleetRunner(size_t count, int jobs, std::chrono::milliseconds timeout);

    // Calls `finished` in the order routers finish and `in_order` in index
    // order within a few milliseconds of every earlier router being done,
    // both on the calling thread and in batches; `tick` after each batch
    // (up to a few hundred times a second). Runs once.
    void Run(Task task, const FinishListener& finished, const InOrderSink& in_order,
             const std::function<void()>& tick);

    // From any thread, also before Run(): no further router is started.
    // Run() then hands on the routers whose calls still run as Interrupted
    // and the rest as NotStarted, and returns without waiting for those
    // calls, which cannot be cancelled.
    void Stop();

    // True when a given-up or interrupted task is still running in the
    // module. The process must then end without running destructors under it.
    bool HasAbandonedTasks() const { return abandoned_running_; }

private:
    size_t count_;
    int jobs_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<FleetRunState> state_;
    bool abandoned_running_ = false;
};

}  // namespace wr745n::ctl
