// The signals a program acts on, read by a thread of their own from a
// signalfd, so that no signal handler runs at all. They are blocked in the
// thread that creates the watcher, and so in every thread started after
// it: create it before any other thread.
//
// Stop signals (SIGINT, SIGTERM, ...) stop the program once: the first
// calls `on_stop`, a second one ends the process at once. Other signals
// (SIGHUP as "reload") call `on_other` each time and never end anything.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace wr745n::host {

struct WatchedSignals {
    std::vector<int> stop;
    // On the watcher's thread, with the first stop signal's number.
    std::function<void(int signal_number)> on_stop;
    std::vector<int> other;
    // On the watcher's thread, with the number, for each of the others.
    std::function<void(int signal_number)> on_other;
    // Written to standard error before a second stop signal ends the
    // process with 128 + its number, as a shell reports a signal's end.
    std::string second_stop_note;
};

class SignalWatcher {
public:
    explicit SignalWatcher(WatchedSignals signals);
    // Ends the watcher's thread and lets the signals through again.
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    // The first stop signal's number; 0 while none came.
    int first_stop() const { return first_stop_.load(); }

private:
    void Watch();
    // `count` stop signals read together, the last of them `last`.
    void Stopped(int count, int last);

    WatchedSignals signals_;
    std::atomic<int> first_stop_{0};
    sigset_t previous_mask_{};
    int signal_fd_ = -1;
    int wake_fd_ = -1;  // an eventfd: the destructor's word to the thread
    std::thread thread_;
};

// "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT", for messages; "a signal" for others.
const char* SignalName(int signal_number);

// The exit status of a process that a signal ended: 128 + its number.
constexpr int SignalExitStatus(int signal_number) { return 128 + signal_number; }

}  // namespace wr745n::host
