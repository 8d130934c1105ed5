// The HTTP library's request parser, router and answer writer, run on a
// request that the gate has read whole: the handlers installed on it run on
// the calling thread, which reads nothing from the network and only writes
// the answer.
#pragma once

#include <httplib.h>

#include "client_connection.h"

namespace wr745n::exporter {

// What a handler knows of the request it answers beyond httplib::Request.
struct RequestContext {
    const ClientConnection* connection = nullptr;
    bool no_probe_thread = false;  // every thread for probes was busy when it arrived
};

class HttpEngine : public httplib::Server {
public:
    HttpEngine();

    // Parses the request, runs the handlers and writes the answer; the
    // connection is closed afterwards by its owner.
    void Answer(ClientConnection& connection, bool no_probe_thread);
};

// The request being answered on this thread (within a handler).
const RequestContext& CurrentRequest();

}  // namespace wr745n::exporter
