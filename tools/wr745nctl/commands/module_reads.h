// The module's reads as the commands make them: with the command's module
// and login.
#pragma once

#include "backup/module_reads.h"
#include "commands/command.h"

namespace wr745n::ctl {

template <typename Query, typename... Values>
const char* Read(const CommandContext& c, const Query& read, Values*... values) {
    return ReadThrough(c.module, c.login, read, values...);
}

}  // namespace wr745n::ctl
