// SIGINT and SIGTERM while a fleet runs. Both are blocked in the thread that
// creates the watcher, and so in every thread started after it, and read by
// a thread of the watcher from a signalfd: no signal handler runs at all.
// The first signal is handed on to be acted upon; a second one ends the
// process at once.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace wr745nctl {

class StopSignals {
public:
    // `on_first` runs on the watcher's thread with the first signal's
    // number. Create the watcher before any other thread, so that none of
    // them takes the signals itself.
    explicit StopSignals(std::function<void(int signal_number)> on_first);
    // Ends the watcher's thread and lets the signals through again.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal's number; 0 while none came.
    int first() const { return first_.load(); }

private:
    void Watch();

    std::function<void(int)> on_first_;
    std::atomic<int> first_{0};
    sigset_t previous_mask_{};
    int signal_fd_ = -1;
    int wake_fd_ = -1;  // an eventfd: the destructor's word to the thread
    std::thread thread_;
};

// "SIGINT" and "SIGTERM", for messages.
const char* StopSignalName(int signal_number);

}  // namespace wr745nctl
