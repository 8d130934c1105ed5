// Writing the tool's output and messages.
#pragma once

#include <cstdio>
#include <string>

namespace wr745n::ctl {

// `text` as it is, flushed at once.
void Print(FILE* stream, const std::string& text);

// "wr745nctl: MESSAGE" on standard error; the message may quote the
// address, a path or a line of an inventory, so its control characters are
// shown as escapes.
void PrintError(const std::string& message);

}  // namespace wr745n::ctl
