// Programs the exporter's tests start: the exporter itself, promtool and
// Prometheus. Output goes to a log file that the test can wait on; a child
// still running when its object goes is stopped (SIGTERM, then SIGKILL).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace wr745n::exporter_testing {

class ChildProcess {
public:
    // Standard output and error go to `log`; standard input is /dev/null.
    ChildProcess(const std::vector<std::string>& argv, std::string log);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line of the log that holds `text`, once one does; nullopt
    // when the bound passes or the child ends first.
    std::optional<std::string> WaitForLine(const std::string& text,
                                           std::chrono::milliseconds bound);
    // SIGTERM, then SIGKILL after `bound`; the exit status (128 + signal
    // when killed).
    int Stop(std::chrono::milliseconds bound = std::chrono::seconds(10));
    // Waits for the child to end by itself; -1 when the bound passed.
    int Wait(std::chrono::milliseconds bound);
    void Signal(int signal_number) const;
    pid_t pid() const { return pid_; }
    std::string Log() const;

private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    std::string log_;
    std::optional<int> status_;
};

struct Finished {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs a program to its end (at most `bound`), standard input from
// `input_file` ("" for /dev/null).
Finished RunToEnd(const std::vector<std::string>& argv, const std::string& input_file,
                  std::chrono::milliseconds bound = std::chrono::seconds(60));

}  // namespace wr745n::exporter_testing
