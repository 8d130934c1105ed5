// The faults of --fault PATH=KIND[:ARG], switched on for every router.
#pragma once

#include <optional>
#include <string>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

struct PathFault {
    std::string path;  // "*" for every path
    Fault fault;
};

// Reads one --fault value; nullopt with the reason in *error.
std::optional<PathFault> ParseFaultOption(const std::string& text, std::string* error);

}  // namespace wr745n::emulator
