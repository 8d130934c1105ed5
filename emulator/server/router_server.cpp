/*
 * Serves the connections of all routers through one httplib server. The router is found by the
 * local address the client connected to; ServeConnection() then runs the keep-alive loop and
 * closes the socket. For each request httplib parses, the pre-routing handler passes it to
 * handler_ and finds its connection through a thread-local pointer, so parsing must stay on the
 * thread that set it.
 */
#include "router_server.h"

#include <sys/socket.h>

#include <algorithm>
#include <unistd.h>

namespace wr745n::emulator {
namespace {

constexpr std::chrono::milliseconds kIoTimeout{5000};
constexpr std::chrono::milliseconds kKeepAliveIdle{5000};
constexpr size_t kKeepAliveMaxRequests = 100;

// The handler runs on the thread that parses the request; this is how it
// finds the connection the request came on.
thread_local Connection* current_connection = nullptr;

// A request held in memory, answered into nowhere.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string request) : request_(std::move(request)) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // Returns 0 once the request is used up, which httplib takes as the end of input. The offset
    // never passes the size, so the subtraction cannot wrap.
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, request_.size() - offset_);
        request_.copy(ptr, n, offset_);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char*, size_t size) override { return static_cast<ssize_t>(size); }
    using httplib::Stream::write;
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1", port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1", port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string request_;
    size_t offset_ = 0;
};

}  // namespace

RouterServer::RouterServer(const StopSignal& stop, RequestHandler handler, RouterLookup lookup,
                           RefusedHandler refused)
    : stop_(stop),
      handler_(std::move(handler)),
      lookup_(std::move(lookup)),
      refused_(std::move(refused)) {
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // No connection is set during the warm-up request in this constructor; httplib then goes
        // on with its own routing and handler_ is not called.
        if (!current_connection) return HandlerResponse::Unhandled;
        current_connection->dispatched = true;
        handler_(*current_connection, request, response);
        return HandlerResponse::Handled;
    });
    // httplib builds some tables lazily on first use; parse one request here,
    // before the workers exist, so that they only ever read them.
    MemoryStream warm_up("GET /?a=%41 HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\n\r\n");
    bool closed = false;
    process_request(warm_up, true, closed, nullptr);
}

void RouterServer::ServeConnection(socket_t sock, Router& router) {
    ConnectionStream stream(sock, stop_, kIoTimeout);
    Connection connection{stream, router};
    current_connection = &connection;
    for (size_t left = kKeepAliveMaxRequests; left > 0 && !stop_.Raised(); --left) {
        if (!stream.WaitForRequest(kKeepAliveIdle)) break;
        stream.StartCapture();
        // Cleared for each request: if it is still false after process_request(), httplib answered
        // without reaching the handler, and refused_ is told instead. An empty capture means that
        // no request came at all.
        connection.dispatched = false;
        bool closed_by_peer = false;
        bool answered = process_request(stream, left == 1, closed_by_peer, nullptr);
        if (!connection.dispatched && refused_ && !stream.Captured().empty()) refused_(connection);
        // Flush() stands first so that it runs even when one of the other conditions ends the
        // connection.
        if (!stream.Flush() || !answered || closed_by_peer || connection.close_after) break;
    }
    // The connection lives on this function's stack, so the pointer must not outlast it on a
    // thread that goes on to serve others.
    current_connection = nullptr;
    if (connection.reset_on_close) {
        // Lingering for zero seconds makes close() drop unsent data and send a reset instead of an
        // orderly end.
        linger hard{1, 0};
        ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    } else {
        ::shutdown(sock, SHUT_RDWR);
    }
    ::close(sock);
}

bool RouterServer::process_and_close_socket(socket_t sock) {
    std::string ip;
    int port = 0;
    ConnectionStream probe(sock, stop_, kIoTimeout);
    probe.get_local_ip_and_port(ip, port);
    // ServeConnection() closes the socket itself; only a connection to an address without a router
    // is closed here, unanswered.
    if (Router* router = lookup_(ip)) {
        ServeConnection(sock, *router);
        return true;
    }
    ::close(sock);
    return false;
}

}  // namespace wr745n::emulator
