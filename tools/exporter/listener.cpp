/*
 * Resolves a host, listens on the first of its addresses that works, and owns the resulting
 * descriptor. An fd_ of -1 means no socket; the destructor, the moves and the loop in Open all go
 * by it. Open is for a Listener that holds no socket yet.
 */
#include "listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace wr745n::exporter {

namespace {

std::string Reason(int error) {
    switch (error) {
        case EADDRINUSE:
            return "the address is in use (by another program, or another wr745n-exporter)";
        case EADDRNOTAVAIL:
            return "the address is not this machine's";
        case EACCES:
            return "ports below 1024 need privileges";
        default:
            return std::strerror(error);  // NOLINT(concurrency-mt-unsafe): before any thread
    }
}

// The port sits in a structure that depends on the address family, in network byte order. 0 when
// the socket cannot be asked.
int BoundPort(int fd) {
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) return 0;
    if (bound.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

}  // namespace

Listener::~Listener() {
    if (fd_ >= 0) close(fd_);
}

// The source is left with -1, so its destructor does not close the socket that has moved here.
Listener::Listener(Listener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), port_(other.port_) {}

Listener& Listener::operator=(Listener&& other) noexcept {
    if (this != &other) {
        // The socket held so far would leak once fd_ is overwritten.
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        port_ = other.port_;
    }
    return *this;
}

bool Listener::Open(const ListenAddress& address, std::string* error) {
    const std::string where = ListenAddressText(address.host, address.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    // getaddrinfo has error codes of its own, hence gai_strerror here and not Reason.
    if (const int failed = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
        failed != 0) {
        *error = "cannot listen on " + where + ": " + gai_strerror(failed);
        return false;
    }
    int last_error = EADDRNOTAVAIL;
    // A name may resolve to several addresses, IPv4 and IPv6. The first that listens ends the
    // loop; if none does, the error of the last one tried is reported.
    for (const addrinfo* at = found; at != nullptr && fd_ < 0; at = at->ai_next) {
        const int fd =
            socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            last_error = errno;
            continue;
        }
        // A restarted exporter may bind while its predecessor's connections
        // are in TIME_WAIT; SO_REUSEADDR allows that and nothing more.
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, at->ai_addr, at->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
            fd_ = fd;
        } else {
            // Saved before close, which may change errno.
            last_error = errno;
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (fd_ < 0) {
        *error = "cannot listen on " + where + ": " + Reason(last_error);
        return false;
    }
    // Read back from the socket, since with port 0 only the system knows the number.
    port_ = BoundPort(fd_);
    return true;
}

}  // namespace wr745n::exporter
