// The HTTP engine shared by all routers: httplib's request parser and answer
// writer, driven over our own ConnectionStream so that the raw request can
// be recorded and faults can act on the socket itself.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>

#include "connection_stream.h"
#include "router.h"
#include "stop_signal.h"

namespace wr745n::emulator {

// One accepted connection while its requests are answered.
struct Connection {
    ConnectionStream& stream;
    Router& router;
    bool close_after = false;     // close once the current answer is out
    bool reset_on_close = false;  // close with a TCP reset
    bool dispatched = false;      // the current request reached the handler
};

class RouterServer final : public httplib::Server {
public:
    using RequestHandler =
        std::function<void(Connection&, const httplib::Request&, httplib::Response&)>;
    using RouterLookup = std::function<Router*(const std::string& local_address)>;
    // Told of a request that httplib refused before the handler saw it;
    // the connection's stream holds what was read of it.
    using RefusedHandler = std::function<void(Connection&)>;

    RouterServer(const StopSignal& stop, RequestHandler handler, RouterLookup lookup,
                 RefusedHandler refused = {});

    // Answers the requests of one connection to `router`, then closes it.
    void ServeConnection(socket_t sock, Router& router);

private:
    // Reached when httplib's own listen loop accepts a socket.
    bool process_and_close_socket(socket_t sock) override;

    const StopSignal& stop_;
    RequestHandler handler_;
    RouterLookup lookup_;
    RefusedHandler refused_;
};

}  // namespace wr745n::emulator
