// A command that makes change after change (one with a change log in its
// entry) or writes a file, run so that a stop signal stops it before its
// next change and its record is still shown.
#pragma once

#include "commands/command_call.h"

namespace wr745n::ctl {

struct StoppableOutcome {
    RouterOutcome outcome;   // unset when it timed out
    int stop_signal = 0;     // the signal that stopped it; 0 when none did
    bool timed_out = false;  // given up after `limit_seconds`
    bool abandoned = false;  // its call still runs in the module
};

// The command on a thread of its own while this one watches for the stop
// signals: the first stops it and gives its record as it stands, the
// change under way marked interrupted. A command that writes a file leaves
// no temporary file behind; one whose file was already in place ends as
// it would have. `limit_seconds` above 0 gives the call up after that
// long. Call it before any other thread is started.
StoppableOutcome CallStoppable(const Invocation& invocation, const CommandContext& context,
                               double limit_seconds = 0);

}  // namespace wr745n::ctl
