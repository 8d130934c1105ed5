// Runs the built wr745nctl as a child process, the way a user or a script
// does: its own argument list and environment, standard input from a pipe or
// a terminal, and its output and exit status collected.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wr745n::tool_testing {

struct ToolRun {
    int status = -1;  // exit status, or 128 + signal
    bool dumped_core = false;
    std::string out;
    std::string err;
    double seconds = 0;
};

struct ToolCall {
    std::vector<std::string> args;         // after the program name
    std::vector<std::string> environment;  // NAME=value, on top of PATH only
    std::string input;                     // standard input (a pipe), then end of file
    // Called once while the child runs, e.g. to look at /proc/<pid>/cmdline.
    std::function<void(pid_t)> while_running;
    // A child still running after this long is killed (SIGKILL); 0: never.
    std::chrono::seconds limit{0};
    // Standard output, and standard error, are closed once this many lines
    // were read from them, as `| head -N` does; 0: read to the end.
    size_t output_lines = 0;
    size_t error_lines = 0;
    // Started without these capabilities (dropped from its bounding set),
    // as a user's program is.
    std::vector<int> without_capabilities = {};
    // Started with no limit on its core file size, in this directory.
    std::string core_directory = {};
};

// Runs wr745nctl. Whatever it prints with --json is checked against the
// JSON Schemas of schema/ (json_schema_check.h); a mismatch fails the test.
ToolRun RunTool(const ToolCall& call);

// Runs another program the same way, without that check.
ToolRun RunProgram(const std::string& program, const ToolCall& call);

// On a pseudo-terminal: whenever the transcript shows the next prompt, the
// reply is typed. The transcript holds everything the terminal showed,
// standard output and standard error alike.
struct TerminalRun {
    int status = -1;
    std::string transcript;
};

// False where no pseudo-terminal can be opened (some containers).
bool PseudoTerminalsAvailable();

TerminalRun RunToolOnTerminal(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment,
                              const std::vector<std::pair<std::string, std::string>>& dialogue,
                              std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace wr745n::tool_testing
