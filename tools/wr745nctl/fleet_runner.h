// Runs one task per router on a pool of threads. A task that runs past the
// time limit is given up: its router counts as timed out and a fresh thread
// takes its place, so that a hanging router never holds up the others.
// Outcomes are handed on in router order as soon as every earlier one is
// in, and not kept: memory follows the number of routers in flight, not the
// size of the fleet.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "commands.h"
#include "failure_diagnosis.h"

namespace wr745nctl {

struct RouterOutcome {
    CommandResult result;
    std::optional<Diagnosis> failure;  // set when the command failed
    double seconds = 0;
};

struct FleetSlot {
    std::optional<RouterOutcome> outcome;  // empty when timed out
    bool timed_out = false;
};

class FleetRunner {
public:
    using Task = std::function<RouterOutcome(size_t index)>;
    using FinishListener = std::function<void(size_t index, bool failed)>;
    using InOrderSink = std::function<void(size_t index, FleetSlot slot)>;

    // `timeout` zero: no limit.
    FleetRunner(size_t count, int jobs, std::chrono::milliseconds timeout);

    // Calls `finished` in the order routers finish and `in_order` in index
    // order as soon as every earlier router is done, both on the calling
    // thread; `tick` about ten times a second.
    void Run(Task task, const FinishListener& finished, const InOrderSink& in_order,
             const std::function<void()>& tick);

    // True when a given-up task is still running in the module. The process
    // must then end without running destructors under it.
    bool HasAbandonedTasks() const { return abandoned_running_; }

private:
    size_t count_;
    int jobs_;
    std::chrono::milliseconds timeout_;
    bool abandoned_running_ = false;
};

}  // namespace wr745nctl
