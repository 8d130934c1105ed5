// Loads the plug-in with dlopen() and resolves all 26 exports by name
// through the pointer types of the public header.
#pragma once

#include <string>
#include <vector>

#include "zolvex/wr745n.h"

namespace wr745n::host {

struct Module {
#define WR745N_HOST_MODULE_MEMBER(name) name##_fn name = nullptr;
    ZOLVEX_WR745N_EXPORT_NAMES(WR745N_HOST_MODULE_MEMBER)
#undef WR745N_HOST_MODULE_MEMBER
    std::string path;  // the file that was loaded
};

// Where the module is looked for when --module is not given, in order:
// next to the program, at the top of the build tree the program was built
// in, then the installed location.
std::vector<std::string> ModuleCandidates();

// Loads `explicit_path` when it is not empty, else the first candidate that
// loads. The module stays loaded for the life of the process. On failure
// returns false with a one-line reason.
bool LoadModule(const std::string& explicit_path, Module* module, std::string* error);

}  // namespace wr745n::host
