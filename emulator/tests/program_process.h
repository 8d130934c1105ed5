// Runs the built wr745n-emulator as a child process, as a script would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace wr745n::emulator::testing {

struct ProgramRun {
    int status = -1;  // exit status, 128 + signal, or -1 when killed for taking too long
    std::string out;
    std::string err;
};

// Capabilities (CAP_...) that the program starts without: dropped from its
// bounding set before it is run, as for a user who is not root.
using Capabilities = std::vector<int>;

// Runs the program to its end with `args` after its name. Its address space
// is capped (except under sanitizers, which reserve much of it), so that a
// program reading without bound fails instead of filling the machine.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      std::chrono::seconds limit = std::chrono::seconds(10),
                      const Capabilities& without = {});

// The program left serving; standard error goes where the test's goes.
class ServingProgram {
public:
    explicit ServingProgram(const std::vector<std::string>& args, const Capabilities& without = {});
    ~ServingProgram();  // kills it if still running
    ServingProgram(const ServingProgram&) = delete;
    ServingProgram& operator=(const ServingProgram&) = delete;

    // Its next line of standard output (at first the first), without the
    // line feed; whatever came when it ends its output or `limit` passes first.
    std::string NextLine(std::chrono::seconds limit = std::chrono::seconds(10));
    std::string FirstLine(std::chrono::seconds limit = std::chrono::seconds(10)) {
        return NextLine(limit);
    }
    // Sends SIGTERM and returns the exit status.
    int Stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace wr745n::emulator::testing
