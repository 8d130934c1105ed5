// wr745n-emulator: serves emulated routers until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
    using namespace wr745n::emulator;
    std::string error;
    auto program = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!program) {
        std::fprintf(stderr, "wr745n-emulator: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (program->show_help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    // Block the stop signals in every thread; the main thread waits for them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    Emulator emulator(program->emulator);
    if (!emulator.Start(&error)) {
        std::fprintf(stderr, "wr745n-emulator: %s\n", error.c_str());
        return 1;
    }
    // The port bound, which with --port 0 only the system knew.
    const auto& routers = program->emulator.routers;
    const std::string port = std::to_string(emulator.Port());
    std::string where = routers.front().address + ":" + port;
    if (routers.size() > 1) {
        where += " .. " + routers.back().address + ":" + port + " (" +
                 std::to_string(routers.size()) + " routers)";
    }
    std::printf("wr745n-emulator: listening on %s\n", where.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stop_signals, &received);
    emulator.Stop();
    return 0;
}
