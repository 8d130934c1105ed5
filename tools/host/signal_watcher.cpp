#include "host/signal_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace wr745n::host {

SignalWatcher::SignalWatcher(WatchedSignals signals) : signals_(std::move(signals)) {
    sigset_t watched;
    sigemptyset(&watched);
    for (const int number : signals_.stop) sigaddset(&watched, number);
    for (const int number : signals_.other) sigaddset(&watched, number);
    pthread_sigmask(SIG_BLOCK, &watched, &previous_mask_);
    signal_fd_ = signalfd(-1, &watched, SFD_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_CLOEXEC);
    if (signal_fd_ < 0 || wake_fd_ < 0) {
        // Without the descriptors the signals keep their default action.
        if (signal_fd_ >= 0) close(signal_fd_);
        if (wake_fd_ >= 0) close(wake_fd_);
        signal_fd_ = wake_fd_ = -1;
        pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
        return;
    }
    thread_ = std::thread(&SignalWatcher::Watch, this);
}

SignalWatcher::~SignalWatcher() {
    if (!thread_.joinable()) return;
    const uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
        // An eventfd write fails only on overflow; the thread wakes anyway.
    }
    thread_.join();
    close(signal_fd_);
    close(wake_fd_);
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void SignalWatcher::Watch() {
    pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) continue;  // EINTR
        if ((fds[1].revents & POLLIN) != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        // Signals that came together are read together: two stop signals
        // among them are a second one, however quickly they followed each
        // other, and the first is not acted upon.
        signalfd_siginfo received[4];
        const ssize_t got = read(signal_fd_, received, sizeof received);
        if (got < static_cast<ssize_t>(sizeof received[0])) continue;
        const auto count = static_cast<size_t>(got) / sizeof received[0];
        int stops = 0;
        int last_stop = 0;
        for (size_t i = 0; i < count; ++i) {
            const int number = static_cast<int>(received[i].ssi_signo);
            if (std::find(signals_.stop.begin(), signals_.stop.end(), number) ==
                signals_.stop.end()) {
                if (signals_.on_other) signals_.on_other(number);
                continue;
            }
            ++stops;
            last_stop = number;
        }
        if (stops > 0) Stopped(stops, last_stop);
    }
}

void SignalWatcher::Stopped(int count, int last) {
    if (first_stop_.load() != 0 || count > 1) {
        const std::string& note = signals_.second_stop_note;
        if (write(STDERR_FILENO, note.data(), note.size()) < 0) {
            // Nothing more can be said; the exit status tells it.
        }
        _exit(SignalExitStatus(last));
    }
    first_stop_.store(last);
    if (signals_.on_stop) signals_.on_stop(last);
}

const char* SignalName(int signal_number) {
    switch (signal_number) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "a signal";
    }
}

}  // namespace wr745n::host
