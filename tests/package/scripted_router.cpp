// A host developer's test that scripts the installed emulator library: one
// router on 127.0.0.1:80 with a firmware version of its own, a command run
// against it, and the router's request log looked at afterwards.
//
//   scripted_router FIRMWARE PASSWORD COMMAND
//
// Exit status: the command's; 1 when the router could not start or saw no
// request.
#include <sys/wait.h>
#include <wr745n_emulator/emulator.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIRMWARE PASSWORD COMMAND\n", argv[0]);
        return 2;
    }
    wr745n::emulator::EmulatorOptions options;
    options.password = argv[2];
    options.routers.front().state.firmware = argv[1];
    wr745n::emulator::Emulator emulator(options);
    std::string error;
    if (!emulator.Start(&error)) {
        std::fprintf(stderr, "scripted_router: cannot start: %s\n", error.c_str());
        return 1;
    }
    const int status = std::system(argv[3]);
    emulator.Stop();
    if (emulator.Requests().empty()) {
        std::fprintf(stderr, "scripted_router: the router saw no request\n");
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
