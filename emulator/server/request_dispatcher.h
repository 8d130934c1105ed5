// Answers one request to one router: records it, applies latency, random
// failures and faults, checks the login, then serves the page or applies
// the form or command.
#pragma once

#include <httplib.h>

#include <mutex>
#include <random>

#include "listener_set.h"
#include "request_log.h"
#include "router_server.h"
#include "stop_signal.h"
#include "traffic_monitor.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

class RequestDispatcher {
public:
    RequestDispatcher(const EmulatorOptions& options, RequestLog& log, TrafficMonitor& traffic,
                      const StopSignal& stop, ListenerSet& listeners);

    void Handle(Connection& connection, const httplib::Request& request,
                httplib::Response& response);
    // A request that httplib answered itself (400): only its line is told.
    void Refused(Connection& connection);

    // The page as the router would serve it for `path` now, override included.
    static std::optional<std::string> PageFor(const Router& router, std::string_view path);

private:
    int Answer(Connection& connection, const struct RawRequest& raw,
               const httplib::Request& request, httplib::Response& response);
    bool RandomFailure();
    void ApplyForm(Router& router, const RawRequest& raw, Connection& connection);
    void Restart(Router& router, Connection& connection);

    const EmulatorOptions& options_;
    RequestLog& log_;
    TrafficMonitor& traffic_;
    const StopSignal& stop_;
    ListenerSet& listeners_;
    std::mutex random_mutex_;
    std::mt19937 random_{745};
};

}  // namespace wr745n::emulator
