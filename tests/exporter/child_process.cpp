/*
 * Starts programs with posix_spawn, sends their output to a file and collects their exit status by
 * polling waitpid. A ChildProcess stays up while a test reads its log; its waiting and stopping go
 * through Reap, which stores the status once, and from then on the pid is neither waited for nor
 * signalled. RunToEnd does without the object: it starts, polls, kills at the bound and returns
 * the output from a scratch directory.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "private_directory.h"

extern char** environ;

namespace wr745n::exporter_testing {

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& argv, const std::string& input,
            const std::string& log) {
    // posix_spawn takes writable char pointers, hence the copy. The pointers lead into `words`,
    // which must stay unchanged until the spawn, and a null pointer ends the list.
    std::vector<std::string> words = argv;
    std::vector<char*> pointers;
    for (auto& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                     input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order, so standard output is already the log here. Sharing one open file
    // means one offset, and neither stream overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The error number is the return value, not errno. argv[0] must be a path, as PATH is not
    // searched.
    const int failed = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return pid;
}

// Exit code 3 stays 3; an end by SIGKILL (9) becomes 128 + 9 = 137, as in a shell.
int ExitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, std::string log)
    : pid_(Spawn(argv, "", log)), log_(std::move(log)) {}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Reap(bool block) {
    // A reaped pid may be given to another process, so it is never waited for twice.
    if (status_) return true;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done == pid_) status_ = ExitStatus(status);
    return status_.has_value();
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& text,
                                                     std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (true) {
        // The log is read from its start on each turn, so a line written before the call is found
        // too.
        std::istringstream lines(Log());
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find(text) != std::string::npos) return line;
        }
        if (Reap(false) || Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int ChildProcess::Wait(std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!Reap(false)) {
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return *status_;
}

int ChildProcess::Stop(std::chrono::milliseconds bound) {
    // Makes a second call harmless, such as the destructor's after a test has stopped the child
    // itself.
    if (Reap(false)) return *status_;
    kill(pid_, SIGTERM);
    if (Wait(bound) >= 0) return *status_;
    kill(pid_, SIGKILL);
    // Blocking is fine here because SIGKILL cannot be caught or ignored.
    Reap(true);
    return *status_;
}

std::string ChildProcess::Log() const { return ReadFile(log_); }

void ChildProcess::Signal(int signal_number) const {
    if (!status_) kill(pid_, signal_number);
}

Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input_file,
                  std::chrono::milliseconds bound) {
    const wr745n::testing::ScratchDirectory scratch("wr745n-exporter-run");
    const std::string output = scratch.PathOf("output");
    Finished finished;
    {
        const pid_t pid = Spawn(argv, input_file, output);
        const auto deadline = Clock::now() + bound;
        int status = 0;
        // Zero means still running. A program killed at the bound reports 137, which tells it from
        // one that ended by itself.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        finished.status = ExitStatus(status);
    }
    finished.output = ReadFile(output);
    return finished;
}

}  // namespace wr745n::exporter_testing
