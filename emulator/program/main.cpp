// wr745n-emulator: serves emulated routers until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include <zolvex/wr745n_version.h>

#include "command_line.h"
#include "host/core_dumps.h"
#include "host/signal_watcher.h"
#include "page_list.h"
#include "wr745n_emulator/state_json.h"

namespace {

// The bind refusal of a port below 1024 to a user without root, with the
// two ways around it.
std::string WithPortHint(const std::string& error) {
    const std::string refused = std::string(": ") + std::strerror(EACCES);
    if (!error.ends_with(refused)) return error;
    return error + "; ports below 1024 need root: use wr745n-sandbox or --port 0";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wr745n::emulator;
    // Before the password is read, and for as long as it is held.
    if (!wr745n::host::ForbidCoreDumps()) {
        std::fprintf(stderr, "wr745n-emulator: cannot keep the password out of core dumps\n");
        return 1;
    }
    std::string error;
    auto program = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!program) {
        std::fprintf(stderr, "wr745n-emulator: %s\nSee: wr745n-emulator --help\n", error.c_str());
        return 2;
    }
    if (program->show_help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (program->show_version) {
        std::printf("wr745n-emulator %s\n", ZOLVEX_WR745N_VERSION);
        return 0;
    }
    if (program->list_pages) {
        std::fputs(PageListText().c_str(), stdout);
        return 0;
    }
    if (program->dump_state) {
        std::fputs(StateToJson(program->emulator.routers.front().state).c_str(), stdout);
        return 0;
    }

    // Standard output carries the ready line first, then whole request lines
    // from however many threads serve requests.
    std::mutex output;
    if (program->log_requests) {
        program->emulator.on_request_line = [&output](const std::string& line) {
            std::lock_guard lock(output);
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
    }

    // Before any other thread, so that every thread leaves the stop signals
    // to the watcher; the first stops the routers, a second ends the
    // program at once.
    std::promise<void> stop;
    const wr745n::host::SignalWatcher watcher({{SIGINT, SIGTERM},
                                               [&stop](int) { stop.set_value(); },
                                               {},
                                               {},
                                               "\nwr745n-emulator: stopped at once by a second "
                                               "signal\n"});

    Emulator emulator(program->emulator);
    const auto& routers = program->emulator.routers;
    for (const auto& [path, fault] : program->faults) emulator.SetFaultOnEveryRouter(path, fault);
    {
        std::lock_guard lock(output);
        if (!emulator.Start(&error)) {
            std::fprintf(stderr, "wr745n-emulator: %s\n", WithPortHint(error).c_str());
            return 1;
        }
        // The port bound, which with --port 0 only the system knew.
        const std::string port = std::to_string(emulator.Port());
        std::string where = routers.front().address + ":" + port;
        if (routers.size() > 1) {
            where += " .. " + routers.back().address + ":" + port + " (" +
                     std::to_string(routers.size()) + " routers)";
        }
        std::printf("wr745n-emulator: listening on %s\n", where.c_str());
        std::fflush(stdout);
    }

    stop.get_future().wait();
    emulator.Stop();
    return 0;
}
