// A router's state as JSON, the format of wr745n-emulator's --state and
// --dump-state: one object whose keys are RouterState's member names
// ("clients" a list of objects keyed by AttachedClient's member names, "log"
// a list of strings). The JSON's strings are UTF-8; the state holds them as
// the GBK bytes the router writes into its pages.
#pragma once

#include <string>
#include <string_view>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

// Every setting of `state`, two-space indented, ending in a line feed. A
// byte that is no GBK character is written as '?'.
std::string StateToJson(const RouterState& state);

// Applies the settings that `json` gives to `state`; the keys it leaves out
// keep their values. On a fault returns false with *error naming the key
// ("key \"clients[1].mac\": expected a string") and leaves `state`
// unchanged. Unknown keys are faults, so that a misspelt one is not lost.
bool ReadStateJson(std::string_view json, RouterState& state, std::string* error);

}  // namespace wr745n::emulator
