#include "contained_command.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "private_network.h"

namespace wr745n::sandbox {
namespace {

// The signals passed on to the command when a process sends them.
constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};

// How long what the command left running has to stop after SIGTERM before
// the namespace's end kills it.
constexpr long kGraceMilliseconds = 2000;

// The forwarded signals and SIGCHLD, which both processes take with
// sigwaitinfo() instead of handlers.
sigset_t WaitedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    for (const int signal_number : kForwarded) sigaddset(&set, signal_number);
    return set;
}

// kill() and sigqueue() from a process, not the terminal's Ctrl-C or
// hang-up: those go to the whole foreground process group, the command
// included, and must not reach it twice.
bool SentByProcess(const siginfo_t& info) {
    return info.si_code == SI_USER || info.si_code == SI_QUEUE;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

long MillisecondsBetween(const timespec& from, const timespec& to) {
    return (to.tv_sec - from.tv_sec) * 1000 + (to.tv_nsec - from.tv_nsec) / 1000000;
}

// Waits for `child` to end and returns its wait status. Meanwhile passes on
// to it the signals that processes send, and reaps every other child that
// ends (in the namespace's init: the orphans handed to it).
int WaitPassingSignals(pid_t child) {
    const sigset_t waited = WaitedSignals();
    for (;;) {
        siginfo_t info{};
        if (sigwaitinfo(&waited, &info) < 0) continue;
        if (info.si_signo != SIGCHLD) {
            if (SentByProcess(info)) kill(child, info.si_signo);
            continue;
        }
        int status = 0;
        pid_t reaped = 0;
        bool ended = false;
        int child_status = 0;
        while ((reaped = waitpid(-1, &status, WNOHANG)) > 0) {
            if (reaped == child) {
                ended = true;
                child_status = status;
            }
        }
        if (ended) return child_status;
    }
}

[[noreturn]] void RunCommand(char* const* argv, const sigset_t& caller_mask) {
    sigprocmask(SIG_SETMASK, &caller_mask, nullptr);
    MarkPrivateNetwork();
    execvp(argv[0], argv);
    std::fprintf(stderr, "wr745n-sandbox: cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

// Asks everything else in the namespace to stop and reaps it, until nothing
// is left or the grace period is over.
void StopTheRest() {
    kill(-1, SIGTERM);  // from the namespace's init: every other process in it
    const timespec start = Now();
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (;;) {
        pid_t reaped = 0;
        while ((reaped = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (reaped < 0) return;  // no child left
        const long left = kGraceMilliseconds - MillisecondsBetween(start, Now());
        if (left <= 0) return;
        const timespec wait{left / 1000, (left % 1000) * 1000000};
        sigtimedwait(&child, nullptr, &wait);
    }
}

// The namespace's init (its process 1): gives it a /proc of its own, runs
// the command, reaps every process that ends in the namespace, and when the
// command ends, stops the rest and hands the command's wait status to the
// sandbox through `status_fd`. Its own end kills whatever is left.
[[noreturn]] void RunInit(char* const* argv, const sigset_t& caller_mask, int status_fd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // the sandbox gone, so is the namespace
    // Process ids read in /proc are then those the command sees. Without the
    // right to mount (a container that hides parts of /proc) the host's
    // /proc stays, and only ids read from it differ.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
    const pid_t command = fork();
    if (command == 0) {
        close(status_fd);
        RunCommand(argv, caller_mask);
    }
    int status = 127 << 8;
    if (command < 0) {
        std::fprintf(stderr, "wr745n-sandbox: fork: %s\n", std::strerror(errno));
    } else {
        status = WaitPassingSignals(command);
        StopTheRest();
    }
    if (write(status_fd, &status, sizeof status) != sizeof status) _exit(1);
    _exit(0);
}

}  // namespace

std::optional<int> RunContained(char* const* argv, std::string* error) {
    std::signal(SIGCHLD, SIG_DFL);  // an inherited SIG_IGN would reap the init unseen
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
        *error =
            std::string("unshare of the process and mount namespaces: ") + std::strerror(errno);
        return std::nullopt;
    }
    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    const sigset_t waited = WaitedSignals();
    sigset_t caller_mask;
    sigprocmask(SIG_BLOCK, &waited, &caller_mask);
    const pid_t init = fork();  // the first process of the new PID namespace
    if (init < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (init == 0) {
        close(status_pipe[0]);
        RunInit(argv, caller_mask, status_pipe[1]);
    }
    close(status_pipe[1]);
    const int init_status = WaitPassingSignals(init);
    int status = 0;
    // An init that was killed wrote nothing: its own status stands.
    if (read(status_pipe[0], &status, sizeof status) != sizeof status) status = init_status;
    close(status_pipe[0]);
    return status;
}

}  // namespace wr745n::sandbox
