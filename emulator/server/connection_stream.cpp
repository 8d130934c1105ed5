/*
 * Buffers both directions of one socket. Reads are served from a small buffer that Fill refills
 * once it is used up, and what they hand out is also appended to the capture. Small writes gather
 * in a held-back string, which Flush sends before any larger or raw write and before the socket is
 * read again. Waits go through WaitFor, which polls in slices and looks at the stop signal between
 * them.
 */
#include "connection_stream.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace wr745n::emulator {
namespace {

// Waits are cut into slices so that a raised stop signal ends them quickly.
constexpr std::chrono::milliseconds kSlice{50};
// httplib's writes held back at most, so that a large page goes out as it
// is written rather than copied whole.
constexpr size_t kHoldBack = 64 * 1024;

// For a family other than IPv4 and IPv6, `ip` becomes empty and `port` keeps the caller's value.
void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

ConnectionStream::ConnectionStream(socket_t sock, const StopSignal& stop,
                                   std::chrono::milliseconds io_timeout)
    : sock_(sock), stop_(stop), io_timeout_(io_timeout) {}

// True also when poll reports an error or a hang-up; the recv or send that follows then meets the
// failure itself. False stands for a timeout, a stop or a failed poll alike.
bool ConnectionStream::WaitFor(short events, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!stop_.Raised()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        pollfd fd{sock_, events, 0};
        int rc = ::poll(&fd, 1, static_cast<int>(std::min(left, kSlice).count()));
        if (rc > 0) return true;
        if (rc < 0 && errno != EINTR) return false;
    }
    return false;
}

// Refills only an empty buffer, because recv writes from its start and would overwrite unread
// bytes.
bool ConnectionStream::Fill(std::chrono::milliseconds timeout) {
    if (begin_ < end_) return true;
    // Nothing written waits behind a read that may wait for its answer.
    if (!Flush()) return false;
    // What has arrived already is read without waiting for it first.
    ssize_t n;
    do {
        n = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    // EAGAIN only says that nothing has arrived yet, so this is the one case that waits.
    if (n < 0 && errno == EAGAIN) {
        if (!WaitFor(POLLIN, timeout)) return false;
        do {
            n = ::recv(sock_, buffer_, sizeof buffer_, 0);
        } while (n < 0 && errno == EINTR);
    }
    // Zero means the peer has closed its side; callers see it as they see an error or a timeout.
    if (n <= 0) return false;
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
}

// Bytes already in the buffer must count here, since poll knows only of those still in the kernel.
bool ConnectionStream::is_readable() const { return begin_ < end_ || WaitFor(POLLIN, io_timeout_); }

bool ConnectionStream::is_writable() const { return swallow_ || WaitFor(POLLOUT, io_timeout_); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (!Fill(io_timeout_)) return -1;
    size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    // Only bytes handed out are captured, not those of a following request that came in the same
    // recv.
    captured_.append(buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
}

// Held-back bytes are reported as written, so a failure to send them shows only at a later Flush.
// With 60 KiB held, a write of 10 KiB passes the limit: the 60 go out first, then the 10 straight
// from the caller's memory.
ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (swallow_) return static_cast<ssize_t>(size);
    if (held_back_.size() + size <= kHoldBack) {
        held_back_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    return WriteRaw(std::string_view(ptr, size)) ? static_cast<ssize_t>(size) : -1;
}

bool ConnectionStream::WriteRaw(std::string_view bytes) { return Flush() && Send(bytes); }

bool ConnectionStream::Flush() {
    if (held_back_.empty()) return true;
    const bool sent = Send(held_back_);
    // Cleared after a failure too, so that bytes which may have gone out in part are not sent
    // twice.
    held_back_.clear();
    return sent;
}

bool ConnectionStream::Send(std::string_view bytes) {
    // Sent at once while the socket takes it; waited for only when it is full.
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error to return; the SIGPIPE sent otherwise would by
        // default end the process.
        ssize_t n = ::send(sock_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN && WaitFor(POLLOUT, io_timeout_)) continue;
            return false;
        }
        // send may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool ConnectionStream::WaitForRequest(std::chrono::milliseconds idle) {
    return begin_ < end_ || Fill(idle);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        AddressOf(address, ip, port);
}

}  // namespace wr745n::emulator
