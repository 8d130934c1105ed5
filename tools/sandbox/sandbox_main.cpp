// wr745n-sandbox: runs a command in a private network namespace that has
// only loopback, so a demo or test router on 127.0.0.1:80 is reachable by
// that command alone and nothing it sends leaves the machine; and in a
// process namespace of its own, so that nothing the command starts outlives
// it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <zolvex/wr745n_version.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "contained_command.h"
#include "private_network.h"

namespace {

constexpr const char* kHelp =
    "Usage: wr745n-sandbox [--] COMMAND [ARGUMENT...]\n"
    "Runs COMMAND in a private network namespace whose only interface is the\n"
    "loopback interface, brought up: an emulated router on 127.0.0.1:80 is\n"
    "reachable by COMMAND alone, and nothing it sends leaves the machine. No\n"
    "root is needed. COMMAND also runs in a process namespace of its own: when\n"
    "it exits, whatever it left running (an emulator started in the background)\n"
    "gets SIGTERM and, two seconds later, is killed.\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --           end of the options, for a COMMAND that begins with -\n"
    "\n"
    "Exit status: COMMAND's (a COMMAND killed by a signal ends the sandbox with\n"
    "the same signal); 2 a usage error; 3 the namespaces could not be made;\n"
    "127 COMMAND could not be run.\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "wr745n-sandbox: %s\nSee: wr745n-sandbox --help\n", message.c_str());
    return 2;
}

// Ends this process the way the command ended, so that a calling shell sees
// the same (a Ctrl-C stops its loop), leaving no core file of its own.
int EndLike(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    const int signal_number = WTERMSIG(status);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::signal(signal_number, SIG_DFL);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    std::raise(signal_number);
    return 128 + signal_number;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (first < argc) {
        const std::string option = argv[first];
        if (option == "-h" || option == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("wr745n-sandbox %s\n", ZOLVEX_WR745N_VERSION);
            return 0;
        }
        if (option == "--") {
            ++first;
        } else if (option.size() > 1 && option[0] == '-') {
            return UsageError("unknown option " + option);
        }
    }
    if (first >= argc) return UsageError("no command given");
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "wr745n-sandbox: cannot make a private network: %s\n", error.c_str());
        return 3;
    }
    const std::optional<int> status = wr745n::sandbox::RunContained(argv + first, &error);
    if (!status) {
        std::fprintf(stderr, "wr745n-sandbox: cannot make a process namespace: %s\n",
                     error.c_str());
        return 3;
    }
    return EndLike(*status);
}
