// A command that makes change after change (one with a change log in its
// entry), run so that SIGINT or SIGTERM stops it before its next change and
// its record is still shown.
#pragma once

#include "commands/command_call.h"

namespace wr745n::ctl {

struct StoppableOutcome {
    RouterOutcome outcome;
    int stop_signal = 0;     // the signal that stopped it; 0 when none did
    bool abandoned = false;  // its change under way still runs in the module
};

// The command on a thread of its own while this one watches for the stop
// signals: the first stops it and gives its record as it stands, the
// change under way marked interrupted. Call it before any other thread is
// started.
StoppableOutcome CallStoppable(const Invocation& invocation, const CommandContext& context);

}  // namespace wr745n::ctl
