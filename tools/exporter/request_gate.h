// Where the exporter's connections wait until their request has arrived
// whole. One thread accepts every connection and reads every request (the
// TLS handshake included) without blocking, so that a client that sends a
// byte a second holds no thread: a connection whose request has not arrived
// within the read time is closed, a client address may hold only so many
// connections that are slow to send their request, and only a request read
// whole goes on to a thread that answers it.
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <unordered_map>

#include "client_connection.h"

namespace wr745n::exporter {

class RequestGate {
public:
    using Clock = ClientConnection::Clock;

    struct Limits {
        std::chrono::milliseconds read_time{5000};  // from the accept to the whole request
        // A connection still sending after this long is slow; a client
        // address may hold per_client slow ones. A burst of scrapes from one
        // Prometheus sends each request at once, and none of them is slow.
        std::chrono::milliseconds slow_after{1000};
        size_t per_client = 32;
        size_t connections = 4096;                 // connections still sending, in all
        size_t request_bytes = size_t{16} * 1024;  // a request's head and body
    };

    // Connections closed before their request was read, by reason.
    struct Drops {
        std::atomic<uint64_t> client_limit{0};
        std::atomic<uint64_t> connection_limit{0};
        std::atomic<uint64_t> read_timeout{0};
    };

    // Called on the gate's thread for every request read whole (or grown
    // past request_bytes, which the HTTP parser then refuses); the
    // connection is the callee's from then on.
    using Deliver = std::function<void(ClientConnection)>;

    // `listen_fd` is a non-blocking listening socket; `tls` may be null.
    RequestGate(int listen_fd, SSL_CTX* tls, Limits limits, Deliver deliver);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    bool Start(std::string* error);
    // Stops accepting and closes what has not been delivered.
    void Stop();

    const Drops& drops() const { return drops_; }

    // How complete `request` is, for tests: whole when its head has ended
    // and the body its Content-Length announces is there.
    static bool IsWhole(const std::string& request, size_t most);

private:
    struct Pending {
        ClientConnection connection;
        Clock::time_point accepted;
        std::list<int>::iterator in_order;
        bool handshaken = false;
        bool slow = false;  // counted in slow_per_client_
    };

    void Loop();
    void AcceptAll();
    void Advance(int fd);
    bool ReadPlain(Pending& pending);
    bool ReadTls(Pending& pending);
    void Watch(int fd, uint32_t events);
    void Forget(int fd, bool deliver);
    void ExpireOverdue();
    void MarkSlow(Clock::time_point now);
    int MillisecondsToFirstDeadline() const;

    const int listen_fd_;
    SSL_CTX* const tls_;
    const Limits limits_;
    Deliver deliver_;
    int epoll_fd_ = -1;
    int wake_fd_ = -1;
    std::atomic<bool> stopping_{false};
    Clock::time_point accept_paused_until_;
    std::unordered_map<int, Pending> pending_;
    std::list<int> order_;  // by accept time, which orders the deadlines too
    std::list<int>::iterator first_young_ = order_.end();  // the first not yet slow
    std::unordered_map<std::string, size_t> slow_per_client_;
    Drops drops_;
    std::thread thread_;
};

}  // namespace wr745n::exporter
