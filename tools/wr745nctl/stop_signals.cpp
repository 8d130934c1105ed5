#include "stop_signals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>

#include "exit_status.h"

namespace wr745nctl {

StopSignals::StopSignals(std::function<void(int signal_number)> on_first)
    : on_first_(std::move(on_first)) {
    sigset_t stop_set;
    sigemptyset(&stop_set);
    sigaddset(&stop_set, SIGINT);
    sigaddset(&stop_set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_set, &previous_mask_);
    signal_fd_ = signalfd(-1, &stop_set, SFD_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_CLOEXEC);
    if (signal_fd_ < 0 || wake_fd_ < 0) {
        // Without the descriptors the signals keep their default action.
        if (signal_fd_ >= 0) close(signal_fd_);
        if (wake_fd_ >= 0) close(wake_fd_);
        signal_fd_ = wake_fd_ = -1;
        pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
        return;
    }
    thread_ = std::thread(&StopSignals::Watch, this);
}

StopSignals::~StopSignals() {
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

void StopSignals::Watch() {
    pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) continue;  // EINTR
        if ((fds[1].revents & POLLIN) != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        // Signals that came together are read together: two of them are a
        // second signal, however quickly they followed each other.
        signalfd_siginfo received[4];
        const ssize_t got = read(signal_fd_, received, sizeof received);
        if (got < static_cast<ssize_t>(sizeof received[0])) continue;
        const auto count = static_cast<size_t>(got) / sizeof received[0];
        const int last = static_cast<int>(received[count - 1].ssi_signo);
        if (first_.load() != 0 || count > 1) {
            static constexpr char kNote[] = "\nwr745nctl: stopped at once by a second signal\n";
            if (write(STDERR_FILENO, kNote, sizeof kNote - 1) < 0) {
                // Nothing more can be said; the exit status tells it.
            }
            _exit(kExitSignalBase + last);
        }
        first_.store(last);
        on_first_(last);
    }
}

const char* StopSignalName(int signal_number) {
    return signal_number == SIGINT ? "SIGINT" : signal_number == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace wr745nctl
