/*
 * Turns signals into two flags under one mutex, set by the Ask methods and taken by the thread
 * inside WaitForStop.
 */
#include "signal_requests.h"

#include <csignal>

namespace wr745n::exporter {

host::WatchedSignals SignalRequests::Signals() {
    return {{SIGINT, SIGTERM},
            [this](int) { AskToStop(); },
            {SIGHUP},
            [this](int) { AskToReload(); },
            "\nwr745n-exporter: stopped at once by a second signal\n"};
}

void SignalRequests::AskToStop() {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    asked_.notify_all();
}

void SignalRequests::AskToReload() {
    const std::lock_guard lock(mutex_);
    reload_ = true;
    asked_.notify_all();
}

void SignalRequests::WaitForStop(const std::function<bool()>& reload) {
    std::unique_lock lock(mutex_);
    while (true) {
        asked_.wait(lock, [this] { return stop_ || reload_; });
        // A stop goes first: a reload still waiting is then dropped.
        if (stop_) return;
        // Cleared before the reload runs, so one asked meanwhile causes another round.
        reload_ = false;
        // Without the lock, so that the signals go on being taken.
        lock.unlock();
        reload();
        lock.lock();
    }
}

}  // namespace wr745n::exporter
