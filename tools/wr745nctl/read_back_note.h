// The router keeps the spaces of a network name, key or PPPoE account, but
// its pages are read with every space removed: such a value never reads
// back as it was written. The tool says so before it writes one.
#pragma once

#include <string>

#include "command_table.h"

namespace wr745nctl {

// One line for standard error, or empty when the values the invocation
// writes read back as they are. Names the typed text, never a secret.
std::string ReadBackNote(const Invocation& invocation, const std::string& new_secret);

}  // namespace wr745nctl
