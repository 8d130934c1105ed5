/*
 * Pairs three stop signals with the caller's callback, which is moved in, and the second-signal
 * message.
 */
#include "core/stop_signals.h"

#include <csignal>

namespace wr745n::ctl {

host::WatchedSignals StopSignalsFor(std::function<void(int signal_number)> on_stop) {
    return {{SIGINT, SIGTERM, SIGHUP},
            std::move(on_stop),
            {},
            {},
            "\nwr745nctl: stopped at once by a second signal\n"};
}

}  // namespace wr745n::ctl
