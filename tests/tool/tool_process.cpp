/*
 * Starts a program as a child process, collects what it prints and turns its wait status into a
 * result. Over pipes, the input is written and closed first, then one poll loop drains both
 * outputs until each is closed, and only then is the child reaped. Over a pseudo-terminal, a loop
 * gathers a single transcript and types each reply once its prompt has appeared. Both ways share
 * the building of the argument and environment lists and the decoding of the status.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "json_schema_check.h"

namespace wr745n::tool_testing {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the strings and the null-terminated pointer array that exec takes. The pointers lead into
// `storage`, so it must not change afterwards, and a copy would still point into the original's
// strings.
struct Argv {
    std::vector<std::string> storage;
    std::vector<char*> pointers;
    explicit Argv(std::vector<std::string> words) : storage(std::move(words)) {
        for (auto& word : storage) pointers.push_back(word.data());
        pointers.push_back(nullptr);
    }
};

std::vector<std::string> ProgramAndArgs(const std::vector<std::string>& args,
                                        const std::string& program = WR745NCTL_PATH) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// A clean environment, so that no WR745N_* variable of the caller leaks in;
// only the sanitizers' settings are passed on.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Follows the shell's convention: a child ended by SIGKILL (9) gives 137, which the program could
// also return itself. -1 stands for a status that is neither an exit nor a signal.
int ExitStatus(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

// Close-on-exec keeps the raw pipe ends out of the started program. If it inherited the write end
// of its own standard input, it would never see end of file there.
void MakePipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
}

// The child's side of the settings that posix_spawn cannot make.
[[noreturn]] void ExecChild(const ToolCall& call, const Argv& argv, const Argv& envp,
                            const int in[2], const int out[2], const int err[2]) {
    // The duplicates do not carry the close-on-exec flag, so just these three survive execve.
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // An ignored signal stays ignored across execve, and RunProgram ignores SIGPIPE in this
    // process from its first call on.
    signal(SIGPIPE, SIG_DFL);
    for (const int capability : call.without_capabilities) {
        prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    }
    // 126 marks a failed setup, 127 below a failed execve. `_exit` keeps the forked copy from
    // running the parent's exit handlers or flushing its buffers a second time.
    if (!call.core_directory.empty()) {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_CORE, &unlimited) != 0 || chdir(call.core_directory.c_str()) != 0)
            _exit(126);
    }
    execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
    _exit(127);
}

pid_t Spawn(const ToolCall& call, const Argv& argv, const Argv& envp, const int in[2],
            const int out[2], const int err[2]) {
    if (call.without_capabilities.empty() && call.core_directory.empty()) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // As a shell starts it: SIGPIPE with its default action, whatever
        // this process, which ignores it, would pass on.
        sigset_t default_signals;
        sigemptyset(&default_signals);
        sigaddset(&default_signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &default_signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv.pointers[0], &actions, &attributes,
                                        argv.pointers.data(), envp.pointers.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // posix_spawn returns the error number instead of setting errno. On the fork path a
        // program that cannot be executed shows up as status 127, not as an exception.
        if (spawned != 0)
            throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(spawned));
        return pid;
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) ExecChild(call, argv, envp, in, out, err);
    return pid;
}

// Counts line ends, so an unfinished last line does not count: "a\nb" is one line.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

ToolRun RunTool(const ToolCall& call) {
    ToolRun run = RunProgram(WR745NCTL_PATH, call);
    ExpectOutputMatchesSchema(call.args, run);
    return run;
}

ToolRun RunProgram(const std::string& program, const ToolCall& call) {
    int in[2], out[2], err[2];
    MakePipe(in);
    MakePipe(out);
    MakePipe(err);
    Argv argv(ProgramAndArgs(call.args, program));
    Argv envp(Environment(call.environment));
    const auto start = Clock::now();
    const pid_t pid = Spawn(call, argv, envp, in, out, err);
    // While the parent held a write end, the output pipes would never report end of file and the
    // loop below would not finish.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    // The input is small; a child that does not read it gets EPIPE, not us.
    signal(SIGPIPE, SIG_IGN);
    if (!call.input.empty()) {
        const ssize_t written = write(in[1], call.input.data(), call.input.size());
        (void)written;
    }
    close(in[1]);
    // Runs before any output is read, and the time it takes counts against the limit, which is
    // measured from before the start.
    if (call.while_running) call.while_running(pid);

    ToolRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_fds = 2;
    const auto deadline = start + call.limit;
    bool killed = false;
    while (open_fds > 0) {
        int wait_ms = -1;
        if (call.limit.count() > 0 && !killed) {
            // Clamped to 0 because poll takes a negative timeout as "wait forever", which is
            // wanted only without a limit or after the kill.
            wait_ms = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                       .count()));
        }
        const int ready = poll(fds, 2, wait_ms);
        if (ready < 0 && errno != EINTR) break;
        if (ready == 0 && wait_ms >= 0) {
            kill(pid, SIGKILL);
            // The loop goes on after the kill, so output already in the pipes is still collected.
            killed = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            }
            // Checked after a whole read, so more lines than asked for may be kept: with a limit
            // of 1, "a\nb\n" arriving at once stays complete. A child that writes on after the
            // close gets SIGPIPE, status 141 if it dies of it.
            const size_t lines = i == 0 ? call.output_lines : call.error_lines;
            const bool enough = lines > 0 && Lines(*sinks[i]) >= lines;
            if (got <= 0 || enough) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other stream is served alone.
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = ExitStatus(wait_status);
    run.dumped_core = WIFSIGNALED(wait_status) && WCOREDUMP(wait_status);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

bool PseudoTerminalsAvailable() {
    // O_NOCTTY keeps the probe from becoming this process's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return false;
    close(master);
    return true;
}

TerminalRun RunToolOnTerminal(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment,
                              const std::vector<std::pair<std::string, std::string>>& dialogue,
                              std::chrono::seconds limit) {
    Argv argv(ProgramAndArgs(args));
    Argv envp(Environment(environment));
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid == 0) {
        execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
        _exit(127);
    }
    TerminalRun run;
    size_t next_prompt = 0;
    size_t searched_from = 0;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd fd = {terminal, POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline is noticed even while the child is
        // silent.
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO once the child has closed the terminal
        run.transcript.append(buffer, static_cast<size_t>(got));
        if (next_prompt < dialogue.size()) {
            // Searches the transcript, not just the latest read, so a prompt split over two reads
            // is found. Starting behind the previous match makes a repeated prompt text count only
            // when it appears again.
            const auto found = run.transcript.find(dialogue[next_prompt].first, searched_from);
            if (found != std::string::npos) {
                searched_from = found + dialogue[next_prompt].first.size();
                const std::string reply = dialogue[next_prompt].second + "\n";
                const ssize_t written = write(terminal, reply.data(), reply.size());
                (void)written;
                ++next_prompt;
            }
        }
    }
    // Without the kill, waitpid would block on a child that outlived the limit.
    if (Clock::now() >= deadline) kill(pid, SIGKILL);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // Closed only after the child is reaped: closing the master side hangs up the terminal, and
    // the SIGHUP could change the exit status.
    close(terminal);
    run.status = ExitStatus(wait_status);
    return run;
}

}  // namespace wr745n::tool_testing
