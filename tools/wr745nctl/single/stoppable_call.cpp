#include "single/stoppable_call.h"

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

#include "core/stop_signals.h"
#include "host/signal_watcher.h"

namespace wr745n::ctl {

StoppableOutcome CallStoppable(const Invocation& invocation, const CommandContext& context) {
    // Shared with the command's thread, which may outlive this call.
    struct Shared {
        std::shared_ptr<ChangeLog> log;
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<RouterOutcome> outcome;
        int stop_signal = 0;
    };
    const auto shared = std::make_shared<Shared>();
    shared->log = invocation.command->change_log();
    const host::SignalWatcher signals(StopSignalsFor([shared](int signal_number) {
        const std::lock_guard lock(shared->mutex);
        shared->stop_signal = signal_number;
        shared->changed.notify_all();
    }));
    CommandContext watched = context;
    watched.change_log = shared->log.get();
    std::thread worker([shared, invocation, watched] {
        RouterOutcome outcome = CallRouter(invocation, watched);
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(outcome);
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->outcome || shared->stop_signal != 0; });
    if (shared->outcome) {
        StoppableOutcome done{std::move(*shared->outcome), 0, false};
        lock.unlock();
        worker.join();
        return done;
    }
    const int signal_number = shared->stop_signal;
    lock.unlock();
    worker.detach();
    StoppableOutcome stopped;
    stopped.outcome.result = shared->log->Stop(host::SignalName(signal_number));
    stopped.outcome.failure = stopped.outcome.result.diagnosis;
    stopped.stop_signal = signal_number;
    stopped.abandoned = true;
    return stopped;
}

}  // namespace wr745n::ctl
