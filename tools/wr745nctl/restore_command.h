// restore FILE: the backup compared with what the router holds now, and
// only what differs written back, one setting at a time, each change
// waited out and read back before the next.
#pragma once

#include "commands.h"
#include "fleet_runner.h"

namespace wr745nctl {

struct WatchedRestore {
    RouterOutcome outcome;
    int stop_signal = 0;     // SIGINT or SIGTERM that stopped it; 0 when none did
    bool abandoned = false;  // its change still runs in the module
};

// The restore on a thread of its own while this one watches for SIGINT and
// SIGTERM: the first stops it before its next change and gives the record
// as it stands, the change under way marked interrupted. Call it before
// any other thread is started.
WatchedRestore RestoreWatchingSignals(const Invocation& invocation, const CommandContext& context);

}  // namespace wr745nctl
