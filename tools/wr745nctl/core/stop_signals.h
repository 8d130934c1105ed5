// The signals that stop the tool, and what it writes when a second one
// ends it at once.
#pragma once

#include <functional>

#include "host/signal_watcher.h"

namespace wr745n::ctl {

// SIGINT, SIGTERM and SIGHUP (a closed terminal or ssh session ends a run
// as SIGTERM does, with its record): `on_stop` with the first.
host::WatchedSignals StopSignalsFor(std::function<void(int signal_number)> on_stop);

}  // namespace wr745n::ctl
