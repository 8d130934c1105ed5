/*
 * Runs one epoll thread that takes each connection from accept to a complete request and then
 * hands it to the deliver_ callback. AcceptAll registers a connection in pending_ and order_,
 * Advance reads what has come, and Forget takes it out of both, delivered or dropped. After each
 * round of events ExpireOverdue drops what has passed its deadline. Because order_ is kept by
 * accept time, both the next deadline and the next connection to become slow are found without a
 * search. The gate's thread uses this state without a lock, so Stop touches it only after joining
 * that thread.
 */
#include "request_gate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace wr745n::exporter {

namespace {

// The request's size is tested before a read, not during it, so a request can pass the limit by up
// to 4095 bytes: 16383 bytes held and 4096 more make 20479.
constexpr size_t kReadChunk = 4096;
// After the process ran out of open files, accepting waits this long, so
// that the listening socket (which stays readable) does not spin the gate.
constexpr std::chrono::milliseconds kAcceptPause{100};

// The numeric address returned here, without the port, is also the key of slow_per_client_, so all
// connections from one address share one count.
std::string PeerText(const sockaddr_storage& address, int* port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        *port = ntohs(v6.sin6_port);
    } else {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        *port = ntohs(v4.sin_port);
    }
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of header `name` (lower case, with its colon) in `head`, if any.
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
    // Starting after the first line feed skips the request line, so a path that looks like a
    // header is not taken for one. The first header that matches wins.
    for (size_t line = head.find('\n'); line != std::string_view::npos;
         line = head.find('\n', line + 1)) {
        const std::string_view rest = head.substr(line + 1);
        // What follows a later line feed is shorter still, so no further line can match either.
        if (rest.size() < name.size()) break;
        if (!std::equal(name.begin(), name.end(), rest.begin(),
                        [](char a, char b) { return a == Lower(b); }))
            continue;
        // On a last line without a line feed, find gives npos and the count stays huge; substr
        // then cuts it to what is there.
        std::string_view value = rest.substr(name.size(), rest.find('\n') - name.size());
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        return value;
    }
    return std::nullopt;
}

}  // namespace

// ReadPlain, ReadTls and Advance all ask this after new bytes, from the whole text each time, so
// no parsing state is kept between reads.
bool RequestGate::IsWhole(const std::string& request, size_t most) {
    const size_t crlf = request.find("\r\n\r\n");
    const size_t lf = request.find("\n\n");
    // Without the end of a head, only reaching the size limit counts as whole, which passes an
    // endless head on instead of holding it.
    if (crlf == std::string::npos && lf == std::string::npos) return request.size() >= most;
    // A missing ending is npos, the largest size_t, so the one that was found wins the comparison.
    // "GET / HTTP/1.1" and two CRLFs give crlf = 14 and head_end = 18.
    const size_t head_end = crlf < lf ? crlf + 4 : lf + 2;
    const std::string_view head = std::string_view(request).substr(0, head_end);
    // The HTTP parser reads a chunked body itself, and refuses one that has
    // not arrived: nothing here needs a body.
    if (HeaderValue(head, "transfer-encoding:")) return true;
    const auto length_text = HeaderValue(head, "content-length:");
    if (!length_text) return true;
    size_t length = 0;
    const auto [end, problem] =
        std::from_chars(length_text->data(), length_text->data() + length_text->size(), length);
    // A length that is no plain number, such as "12x", leaves nothing to wait for, so the request
    // counts as whole and the HTTP parser gets it as it is.
    if (problem != std::errc() || end != length_text->data() + length_text->size()) return true;
    // Testing the length against the limit first also keeps head_end + length from overflowing.
    // With a head of 100 bytes and a length of 50, the request is whole at 150.
    return length >= most || request.size() >= head_end + length;
}

RequestGate::RequestGate(int listen_fd, SSL_CTX* tls, Limits limits, Deliver deliver)
    : listen_fd_(listen_fd), tls_(tls), limits_(limits), deliver_(std::move(deliver)) {}

RequestGate::~RequestGate() {
    Stop();
    if (epoll_fd_ >= 0) close(epoll_fd_);
    if (wake_fd_ >= 0) close(wake_fd_);
}

bool RequestGate::Start(std::string* error) {
    epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event listen_event{EPOLLIN, {.fd = listen_fd_}};
    epoll_event wake_event{EPOLLIN, {.fd = wake_fd_}};
    // The thread starts only when both descriptors are watched. After a failure they stay open
    // until the destructor closes them.
    if (epoll_fd_ < 0 || wake_fd_ < 0 ||
        epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &listen_event) != 0 ||
        epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake_event) != 0) {
        *error = std::string("cannot wait for connections: ") +
                 std::strerror(errno);  // NOLINT(concurrency-mt-unsafe): before any thread
        return false;
    }
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void RequestGate::Stop() {
    // This makes Stop harmless when Start failed or never ran, and when the destructor calls it a
    // second time.
    if (!thread_.joinable()) return;
    stopping_ = true;
    const uint64_t one = 1;
    // stopping_ is set before this write, so the loop that it wakes from epoll_wait finds the flag
    // set.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
    thread_.join();
    pending_.clear();
    order_.clear();
    first_young_ = order_.end();
    slow_per_client_.clear();
}

void RequestGate::Loop() {
    epoll_event events[64];
    while (!stopping_) {
        const int ready = epoll_wait(epoll_fd_, events, 64, MillisecondsToFirstDeadline());
        for (int i = 0; i < ready && !stopping_; ++i) {
            const int fd = events[i].data.fd;
            // The counter is left unread because stopping_ ends the loop anyway.
            if (fd == wake_fd_) continue;
            if (fd == listen_fd_) {
                AcceptAll();
            } else if (pending_.contains(fd)) {
                Advance(fd);
            }
        }
        ExpireOverdue();
    }
}

int RequestGate::MillisecondsToFirstDeadline() const {
    // The front of order_ was accepted first, so its deadline comes first too.
    auto next = order_.empty() ? Clock::now() + std::chrono::seconds(1)
                               : pending_.at(order_.front()).accepted + limits_.read_time;
    if (accept_paused_until_ > Clock::now()) next = std::min(next, accept_paused_until_);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    // The cast drops fractions, so 1 is added: with 0.4 ms left, a wait of 0 would spin until the
    // deadline. An overdue deadline gives 0, and 3800 ms left is cut to 1000.
    return static_cast<int>(std::clamp<long>(left + 1, 0, 1000));
}

void RequestGate::AcceptAll() {
    if (accept_paused_until_ > Clock::now()) return;
    // The last count may be up to a second old, and the limit per client below relies on it.
    MarkSlow(Clock::now());
    while (true) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        const int fd = accept4(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                accept_paused_until_ = Clock::now() + kAcceptPause;
                // The socket is watched for nothing until ExpireOverdue finds the pause over and
                // watches it for input again.
                Watch(listen_fd_, 0);
            }
            // These concern one interrupted call or one connection that is already gone; others
            // may still be queued.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        int port = 0;
        std::string peer = PeerText(address, &port);
        const auto slow = slow_per_client_.find(peer);
        // Only slow connections count here, but once an address holds 32 of them by default, its
        // next connection is refused however fast it would be.
        const bool client_limit =
            slow != slow_per_client_.end() && slow->second >= limits_.per_client;
        if (client_limit || pending_.size() >= limits_.connections) {
            ++(client_limit ? drops_.client_limit : drops_.connection_limit);
            close(fd);
            continue;
        }
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        SSL* tls = nullptr;
        if (tls_ != nullptr) {
            tls = SSL_new(tls_);
            if (tls == nullptr || SSL_set_fd(tls, fd) != 1) {
                // The connection is not in pending_ yet, so both are released by hand; SSL_free
                // accepts null.
                SSL_free(tls);
                close(fd);
                continue;
            }
            SSL_set_accept_state(tls);
        }
        order_.push_back(fd);
        // The end position means that every earlier connection is slow already, so this one
        // becomes the first that is not.
        if (first_young_ == order_.end()) first_young_ = std::prev(order_.end());
        Pending pending{ClientConnection(fd, tls, std::move(peer), port), Clock::now(),
                        std::prev(order_.end())};
        pending_.emplace(fd, std::move(pending));
        epoll_event event{EPOLLIN | EPOLLRDHUP, {.fd = fd}};
        epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
        // A client's request often came with its connection.
        Advance(fd);
    }
}

void RequestGate::Watch(int fd, uint32_t events) {
    epoll_event event{events, {.fd = fd}};
    epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, fd, &event);
}

void RequestGate::Advance(int fd) {
    Pending& pending = pending_.at(fd);
    // Reading may succeed without completing the request; the connection then stays in pending_
    // for the next event.
    const bool open = tls_ != nullptr ? ReadTls(pending) : ReadPlain(pending);
    if (!open) return Forget(fd, false);
    if (IsWhole(pending.connection.request(), limits_.request_bytes)) {
        // Forget erases the entry that `pending` refers to, so the arrival time is set before it
        // and nothing uses the reference afterwards.
        pending.connection.set_arrival(Clock::now());
        Forget(fd, true);
    }
}

// False when the client closed or failed before its request was whole.
bool RequestGate::ReadPlain(Pending& pending) {
    std::string& request = pending.connection.request();
    char buffer[kReadChunk];
    while (request.size() < limits_.request_bytes) {
        const ssize_t got = recv(pending.connection.fd(), buffer, sizeof buffer, 0);
        if (got > 0) {
            request.append(buffer, static_cast<size_t>(got));
            if (IsWhole(request, limits_.request_bytes)) return true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Only an empty socket keeps the connection waiting. A result of 0 means that the client
        // closed its side, which ends it like an error.
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

bool RequestGate::ReadTls(Pending& pending) {
    SSL* tls = pending.connection.tls();
    const int fd = pending.connection.fd();
    // TLS may need to write in order to go on reading, so the event watched follows what OpenSSL
    // asks for. Any other result ends the connection.
    const auto wait_for = [&](int result) {
        switch (SSL_get_error(tls, result)) {
            case SSL_ERROR_WANT_READ:
                Watch(fd, EPOLLIN | EPOLLRDHUP);
                return true;
            case SSL_ERROR_WANT_WRITE:
                Watch(fd, EPOLLOUT | EPOLLRDHUP);
                return true;
            default:
                return false;
        }
    };
    if (!pending.handshaken) {
        const int done = SSL_do_handshake(tls);
        if (done != 1) return wait_for(done);
        pending.handshaken = true;
        // The handshake may have left the socket watched for writing, which is nearly always
        // possible and would wake the loop without end.
        Watch(fd, EPOLLIN | EPOLLRDHUP);
    }
    std::string& request = pending.connection.request();
    char buffer[kReadChunk];
    // Reading goes on until OpenSSL wants more, because bytes it has already decrypted no longer
    // make the socket readable for epoll.
    while (request.size() < limits_.request_bytes) {
        const int got = SSL_read(tls, buffer, static_cast<int>(sizeof buffer));
        if (got <= 0) return wait_for(got);
        request.append(buffer, static_cast<size_t>(got));
        if (IsWhole(request, limits_.request_bytes)) return true;
    }
    return true;
}

void RequestGate::Forget(int fd, bool deliver) {
    const auto found = pending_.find(fd);
    // This comes before delivery, after which the descriptor belongs to the callee and may be
    // closed at any time.
    epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
    // The iterator has to move on before its element is erased, or it would be left invalid.
    if (first_young_ == found->second.in_order) ++first_young_;
    order_.erase(found->second.in_order);
    const bool slow = found->second.slow;
    ClientConnection connection = std::move(found->second.connection);
    pending_.erase(found);
    // Counts that reach zero are erased, so the map holds only addresses with a slow connection.
    if (const auto peer = slow_per_client_.find(connection.peer());
        slow && peer != slow_per_client_.end() && --peer->second == 0)
        slow_per_client_.erase(peer);
    if (deliver) deliver_(std::move(connection));
}

void RequestGate::MarkSlow(Clock::time_point now) {
    // The walk resumes where it last stopped and ends at the first young connection, so each one
    // is counted once. By default it is slow from exactly 1000 ms on.
    for (; first_young_ != order_.end(); ++first_young_) {
        Pending& pending = pending_.at(*first_young_);
        if (pending.accepted + limits_.slow_after > now) break;
        pending.slow = true;
        ++slow_per_client_[pending.connection.peer()];
    }
}

void RequestGate::ExpireOverdue() {
    const auto now = Clock::now();
    MarkSlow(now);
    while (!order_.empty() && pending_.at(order_.front()).accepted + limits_.read_time <= now) {
        ++drops_.read_timeout;
        Forget(order_.front(), false);
    }
    if (accept_paused_until_ != Clock::time_point() && accept_paused_until_ <= now) {
        // The pause is cleared before AcceptAll, which sets a new one if descriptors are still
        // short.
        accept_paused_until_ = Clock::time_point();
        Watch(listen_fd_, EPOLLIN);
        AcceptAll();
    }
}

}  // namespace wr745n::exporter
