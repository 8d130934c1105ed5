// --wait after a command that makes the router restart: the tool returns
// once the router has gone down and answers again.
#pragma once

#include "commands/command.h"

namespace wr745n::ctl {

// `done` is the command's result, gone through; the router should now stop
// answering and answer again within `limit` seconds. The result says when
// it did (answers_again_after), or fails saying it kept answering or is
// not back. Without a wait the sentence says the router restarts now.
CommandResult AwaitRestart(CommandResult done, const CommandContext& c, double limit);

// The sentence of a restarting command that did not wait.
CommandResult RestartsNow(CommandResult done);

}  // namespace wr745n::ctl
