/*
 * Starts the emulator in a child process and reads its output through pipes. Spawn() does the fork
 * and exec for both ways of use: RunProgram() drains both pipes until they end or time runs out
 * and then reaps the child, while ServingProgram keeps the process and its output pipe so that
 * lines can be read as they come. Whoever calls Spawn() owns the returned descriptors and must
 * reap the process. Stop() does the reaping and forgets the process id, so the destructor will not
 * signal a number that may since belong to another process.
 */
#include "program_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WR745N_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define WR745N_SANITIZED 1
#endif
#endif

namespace wr745n::emulator::testing {
namespace {

using Clock = std::chrono::steady_clock;

// 512 shifted left by 20 bits is 536,870,912 bytes, or 512 MiB. The cast comes first so that the
// shift is done in rlim_t.
constexpr rlim_t kAddressSpaceCap = rlim_t{512} << 20;

struct Child {
    pid_t pid;
    int out;
    int err;  // -1 when standard error is the test's
};

void MakePipe(int fds[2]) {
    // With O_CLOEXEC the originals vanish at exec, while the copies dup2() puts on standard output
    // and error stay open. An inherited write end would keep a reader from ever seeing the end.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
}

// Only async-signal-safe calls between fork and exec: the test process may
// have threads.
Child Spawn(const std::vector<std::string>& args, bool capture_err, bool cap_memory,
            const Capabilities& without) {
    // Everything that allocates is done before the fork. `argv` points into these strings, so
    // `words` must not change once the pointers are taken.
    std::vector<std::string> words = {WR745N_EMULATOR_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2] = {-1, -1};
    MakePipe(out);
    if (capture_err) MakePipe(err);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        if (capture_err) ::dup2(err[1], STDERR_FILENO);
        if (cap_memory) {
            const rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        for (const int capability : without) ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has to give up its write ends: while it held one, read() would never report the
    // end of the output.
    if (capture_err) ::close(err[1]);
    return {pid, out[0], err[0]};
}

// Follows the shell's convention: exit status 2 stays 2, and death by SIGKILL (9) gives 137.
int ExitStatus(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Never below 0, because poll() takes a negative timeout as "wait forever".
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& args, std::chrono::seconds limit,
                      const Capabilities& without) {
#ifdef WR745N_SANITIZED
    const bool cap_memory = false;
#else
    const bool cap_memory = true;
#endif
    const Child child = Spawn(args, true, cap_memory, without);
    ProgramRun run;
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    const auto deadline = Clock::now() + limit;
    bool late = false;
    // `open` counts the pipes that have not ended. Both are read in turn, since a child blocked on
    // a full pipe that nobody reads would never finish.
    for (int open = 2; open > 0;) {
        const int ready = ::poll(fds, 2, MillisecondsLeft(deadline));
        if (ready == 0) {
            late = true;
            break;
        }
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        for (int i = 0; i < 2; ++i) {
            // poll() skips negative descriptors, so -1 marks a pipe as done. A hang-up can come
            // without POLLIN and still needs the read() that returns 0.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
    }
    // The kill must come before waitpid(), which would otherwise block on a program that is still
    // running.
    if (late) ::kill(child.pid, SIGKILL);
    int wait_status = 0;
    ::waitpid(child.pid, &wait_status, 0);
    run.status = late ? -1 : ExitStatus(wait_status);
    return run;
}

ServingProgram::ServingProgram(const std::vector<std::string>& args, const Capabilities& without) {
    const Child child = Spawn(args, false, false, without);
    pid_ = child.pid;
    out_ = child.out;
}

ServingProgram::~ServingProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

std::string ServingProgram::NextLine(std::chrono::seconds limit) {
    std::string line;
    const auto deadline = Clock::now() + limit;
    char byte = 0;
    while (line.empty() || line.back() != '\n') {
        pollfd fd = {out_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // One byte is read at a time so that nothing behind the line feed is taken; no buffer is
        // kept between calls.
        if (ready <= 0 || ::read(out_, &byte, 1) != 1) return line;
        line += byte;
    }
    line.pop_back();
    return line;
}

int ServingProgram::Stop() {
    ::kill(pid_, SIGTERM);
    int wait_status = 0;
    ::waitpid(pid_, &wait_status, 0);
    pid_ = -1;
    return ExitStatus(wait_status);
}

}  // namespace wr745n::emulator::testing
