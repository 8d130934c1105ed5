/*
 * Owns a client's socket and optional TLS session, finds the path in the request and writes the
 * answer within a deadline. Write tries to send first and calls WaitFor only when the socket or
 * the TLS layer cannot go on, then tries again with what is left. Ownership moves with the object,
 * and Close releases the session before the socket.
 */
#include "client_connection.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace wr745n::exporter {

namespace {

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, ClientConnection::Clock::time_point deadline) {
    // Rounded down to whole milliseconds, so with 0.9 ms left the count is 0 and the deadline
    // counts as passed.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - ClientConnection::Clock::now());
    if (left.count() <= 0) return false;
    pollfd wanted{fd, events, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(left.count()));
    // An interrupted poll counts as ready: the caller tries its write again and, if need be, comes
    // back with the time then left. An error or hang-up on the socket also makes poll return above
    // 0, and the next write reports it.
    return ready > 0 || (ready < 0 && errno == EINTR);
}

}  // namespace

ClientConnection::ClientConnection(int fd, SSL* tls, std::string peer, int peer_port)
    : fd_(fd), tls_(tls), peer_(std::move(peer)), peer_port_(peer_port) {}

ClientConnection::~ClientConnection() { Close(); }

// The source is left with -1 and nullptr, so its destructor closes nothing.
ClientConnection::ClientConnection(ClientConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      tls_(std::exchange(other.tls_, nullptr)),
      peer_(std::move(other.peer_)),
      peer_port_(other.peer_port_),
      request_(std::move(other.request_)),
      arrival_(other.arrival_) {}

ClientConnection& ClientConnection::operator=(ClientConnection&& other) noexcept {
    if (this != &other) {
        // The connection held so far is closed first, or its socket and session would leak. The
        // self-assignment test keeps this from closing the very connection to be kept.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        tls_ = std::exchange(other.tls_, nullptr);
        peer_ = std::move(other.peer_);
        peer_port_ = other.peer_port_;
        request_ = std::move(other.request_);
        arrival_ = other.arrival_;
    }
    return *this;
}

void ClientConnection::Close() {
    if (tls_ != nullptr) {
        // One close_notify, without waiting for the client's; none after a
        // handshake that never ended.
        if (SSL_is_init_finished(tls_)) SSL_shutdown(tls_);
        // Must come before close, since SSL_shutdown above still writes to the socket.
        SSL_free(tls_);
        // OpenSSL's error queue belongs to the thread, and a leftover entry could mislead
        // SSL_get_error for the next connection handled on it.
        ERR_clear_error();
        tls_ = nullptr;
    }
    if (fd_ >= 0) {
        shutdown(fd_, SHUT_WR);
        close(fd_);
        // With both members reset, another Close does nothing.
        fd_ = -1;
    }
}

// "GET /probe?target=x HTTP/1.1" gives "/probe"; a line without a space gives an empty path. The
// result points into request_ and is valid only until that changes.
std::string_view ClientConnection::Path() const {
    const std::string_view line = std::string_view(request_).substr(0, request_.find('\n'));
    const size_t start = line.find(' ');
    if (start == std::string_view::npos) return {};
    const std::string_view target = line.substr(start + 1);
    return target.substr(0, target.find_first_of("? \r"));
}

// The deadline is looked at only when a write would block, so it binds only on a non-blocking
// socket. On false, part of the data may already have been sent.
bool ClientConnection::Write(std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        if (tls_ != nullptr) {
            const int sent = SSL_write(tls_, data.data(), static_cast<int>(data.size()));
            if (sent > 0) {
                data.remove_prefix(static_cast<size_t>(sent));
                continue;
            }
            const int why = SSL_get_error(tls_, sent);
            // The retry passes the same pointer and length, as SSL_write requires after an
            // unfinished write.
            if (why == SSL_ERROR_WANT_WRITE && WaitFor(fd_, POLLOUT, deadline)) continue;
            // TLS may have to read a record from the client before it can go on writing.
            if (why == SSL_ERROR_WANT_READ && WaitFor(fd_, POLLIN, deadline)) continue;
            return false;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would by default end the process.
        const ssize_t sent = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        const bool again =
            sent < 0 && (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                                            WaitFor(fd_, POLLOUT, deadline)));
        if (!again) return false;
    }
    return true;
}

}  // namespace wr745n::exporter
