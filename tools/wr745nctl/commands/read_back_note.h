// The router keeps the spaces of a network name, key or PPPoE account, but
// its pages are read with every space removed: such a value never reads
// back as it was written. The tool says so before it writes one.
#pragma once

#include <string>

#include "commands/command.h"

namespace wr745n::ctl {

// One line for standard error, or empty when the values the invocation
// writes read back as they are. Names the typed text, never a secret; and
// `router`, when one router of many gets its own value.
std::string ReadBackNote(const Invocation& invocation, const std::string& new_secret,
                         const std::string& router = {});

}  // namespace wr745n::ctl
