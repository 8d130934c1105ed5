/*
 * Sends the given bytes over a new IPv4 connection and gathers the reply until the peer closes, an
 * error occurs or time runs out. If the connection fails, the exchange comes back with `connected`
 * false.
 */
#include "raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace wr745n::emulator::testing {

RawExchange SendRaw(const std::string& address, const std::string& bytes, int timeout_ms,
                    int port) {
    RawExchange exchange;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        ::close(fd);
        return exchange;
    }
    exchange.connected = true;
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // One deadline covers the whole reply, so a peer that sends a byte now and then cannot stretch
    // the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Bytes that came before the reset stay in `received`; an orderly close gives n == 0 and
        // leaves `reset` false.
        if (n < 0 && errno == ECONNRESET) exchange.reset = true;
        if (n <= 0) break;
        exchange.received.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return exchange;
}

}  // namespace wr745n::emulator::testing
