// What the exporter's signals ask of its main thread, handed over from the
// signal watcher's thread (host/signal_watcher.h): SIGHUP a reload, each
// time, and SIGINT or SIGTERM the end. The main thread does the reloads,
// also those asked before it began to wait, as it did them when it read the
// signals itself.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "host/signal_watcher.h"

namespace wr745n::exporter {

class SignalRequests {
public:
    // The signals to watch, asking this object: SIGINT and SIGTERM stop,
    // SIGHUP (an "other" signal) reloads; a second stop signal ends the
    // process at once.
    host::WatchedSignals Signals();

    void AskToStop();
    void AskToReload();
    // Runs `reload` once for the reloads asked since it last ran (several
    // asked together are one), until a stop is asked.
    void WaitForStop(const std::function<bool()>& reload);

private:
    std::mutex mutex_;
    std::condition_variable asked_;
    bool stop_ = false;
    bool reload_ = false;
};

}  // namespace wr745n::exporter
