#include "single/stoppable_call.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

#include "backup/private_file.h"
#include "core/stop_signals.h"
#include "host/signal_watcher.h"

namespace wr745n::ctl {

namespace {

// A command without a record of its own (a backup) stopped before its end.
CommandResult StoppedBeforeTheEnd(const std::string& signal_name, const CommandContext& context) {
    CommandResult result;
    const std::string nothing_written = context.output_file.empty()
                                            ? std::string()
                                            : ": " + context.output_file + " was not written";
    result.diagnosis = Diagnosis{FailureKind::Interrupted,
                                 "stopped by " + signal_name + " before the end" + nothing_written};
    return result;
}

}  // namespace

StoppableOutcome CallStoppable(const Invocation& invocation, const CommandContext& context,
                               double limit_seconds) {
    // Shared with the command's thread, which may outlive this call.
    struct Shared {
        std::shared_ptr<ChangeLog> log;  // null for a command without one
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<RouterOutcome> outcome;
        int stop_signal = 0;
    };
    const auto shared = std::make_shared<Shared>();
    if (invocation.command->change_log != nullptr) shared->log = invocation.command->change_log();
    const auto stop = [shared](int signal_number) {
        const std::lock_guard lock(shared->mutex);
        if (shared->stop_signal == 0) shared->stop_signal = signal_number;
        shared->changed.notify_all();
    };
    const host::SignalWatcher signals(StopSignalsFor(stop));
    CommandContext watched = context;
    watched.change_log = shared->log.get();
    std::thread worker([shared, invocation, watched] {
        RouterOutcome outcome = CallRouter(invocation, watched);
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(outcome);
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    const auto ended = [&] { return shared->outcome || shared->stop_signal != 0; };
    bool timed_out = false;
    if (limit_seconds > 0) {
        timed_out =
            !shared->changed.wait_for(lock, std::chrono::duration<double>(limit_seconds), ended);
    } else {
        shared->changed.wait(lock, ended);
    }
    // A command that ended before the stop was seen ended as it would have.
    const int signal_number = shared->outcome ? 0 : shared->stop_signal;
    // From here on the file is either in place or never will be, and no
    // temporary file is left; in place, the call has nothing left to do but
    // return.
    if (!shared->outcome && !context.output_file.empty() &&
        SettlePrivateFile(context.output_file)) {
        shared->changed.wait(lock, [&] { return shared->outcome.has_value(); });
    }
    if (shared->outcome) {
        StoppableOutcome done{std::move(*shared->outcome), signal_number, false, false};
        lock.unlock();
        worker.join();
        return done;
    }
    lock.unlock();
    worker.detach();
    StoppableOutcome stopped;
    stopped.abandoned = true;
    if (timed_out) {
        stopped.timed_out = true;
        return stopped;
    }
    const std::string signal_name = host::SignalName(signal_number);
    stopped.outcome.result =
        shared->log ? shared->log->Stop(signal_name) : StoppedBeforeTheEnd(signal_name, context);
    stopped.outcome.failure = stopped.outcome.result.diagnosis;
    stopped.stop_signal = signal_number;
    return stopped;
}

}  // namespace wr745n::ctl
