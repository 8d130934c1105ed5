// The options of the wr745n-emulator program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fault_option.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

struct ProgramOptions {
    EmulatorOptions emulator;
    std::vector<PathFault> faults;  // for every router, in the order given
    bool log_requests = false;
    bool show_help = false;
    bool show_version = false;
    bool list_pages = false;  // print instead of serving
    bool dump_state = false;  // print the first router's starting state instead of serving
};

// Parses the words after the program's name; nullopt with a reason in
// *error, one line, for bad usage. Options act in the order given; --help
// and --version end the reading where they stand.
std::optional<ProgramOptions> ParseCommandLine(const std::vector<std::string>& args,
                                               std::string* error);

// The address after `address` in the numbering the routers get: the last
// number runs 1..254, then the one before it moves on (127.0.1.254 is
// followed by 127.0.2.1). Empty when the address is not dotted IPv4.
std::string NextRouterAddress(const std::string& address);

// What --help prints: the ways to run the program and every option.
std::string HelpText();

}  // namespace wr745n::emulator
