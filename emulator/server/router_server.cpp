#include "router_server.h"

#include <sys/socket.h>
#include <unistd.h>

namespace wr745n::emulator {
namespace {

constexpr std::chrono::milliseconds kIoTimeout{5000};
constexpr std::chrono::milliseconds kKeepAliveIdle{5000};
constexpr size_t kKeepAliveMaxRequests = 100;

// The handler runs on the thread that parses the request; this is how it
// finds the connection the request came on.
thread_local Connection* current_connection = nullptr;

}  // namespace

RouterServer::RouterServer(const StopSignal& stop, RequestHandler handler, RouterLookup lookup)
    : stop_(stop), handler_(std::move(handler)), lookup_(std::move(lookup)) {
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        handler_(*current_connection, request, response);
        return HandlerResponse::Handled;
    });
}

void RouterServer::ServeConnection(socket_t sock, Router& router) {
    ConnectionStream stream(sock, stop_, kIoTimeout);
    Connection connection{stream, router};
    current_connection = &connection;
    for (size_t left = kKeepAliveMaxRequests; left > 0 && !stop_.Raised(); --left) {
        if (!stream.WaitForRequest(kKeepAliveIdle)) break;
        stream.StartCapture();
        bool closed_by_peer = false;
        bool answered = process_request(stream, left == 1, closed_by_peer, nullptr);
        if (!answered || closed_by_peer || connection.close_after) break;
    }
    current_connection = nullptr;
    if (connection.reset_on_close) {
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
    if (Router* router = lookup_(ip)) {
        ServeConnection(sock, *router);
        return true;
    }
    ::close(sock);
    return false;
}

}  // namespace wr745n::emulator
