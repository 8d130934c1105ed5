// wr745n-sandbox: runs a command in a private network namespace that has
// only loopback, so a demo or test router on 127.0.0.1:80 is reachable by
// that command alone and nothing it sends leaves the machine.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "private_network.h"

int main(int argc, char** argv) {
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
    if (first >= argc || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr,
                     "usage: wr745n-sandbox [--] COMMAND [ARGS...]\n"
                     "Runs COMMAND in a private network namespace with loopback only.\n");
        return first >= argc ? 2 : 0;
    }
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "wr745n-sandbox: cannot make a private network: %s\n", error.c_str());
        return 3;
    }
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "wr745n-sandbox: cannot run %s: %s\n", argv[first], std::strerror(errno));
    return 127;
}
