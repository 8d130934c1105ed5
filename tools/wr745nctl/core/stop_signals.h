// The signals that stop the tool, and what it writes when a second one
// ends it at once.
#pragma once

#include <functional>

#include "host/signal_watcher.h"

namespace wr745n::ctl {

// SIGINT and SIGTERM: `on_stop` with the first.
host::WatchedSignals StopSignalsFor(std::function<void(int signal_number)> on_stop);

}  // namespace wr745n::ctl
