// The routers' starting state, read from a JSON file (--state).
#pragma once

#include <cstddef>
#include <string>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

// The largest state file accepted.
inline constexpr size_t kMaxStateFileBytes = size_t{1} << 20;

// Applies the settings of the JSON file at `path` to *state, keys the file
// leaves out keeping their values. A refusal names the file and, for a
// setting it gives wrongly, the key.
bool ReadStateFile(const std::string& path, RouterState* state, std::string* error);

}  // namespace wr745n::emulator
