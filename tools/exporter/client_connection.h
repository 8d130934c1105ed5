// One client's connection once its whole request has arrived: the socket
// (with its TLS session, when the listener has TLS), the request's bytes,
// who sent it and when it arrived. It closes the connection when it goes.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <string>
#include <string_view>

namespace wr745n::exporter {

class ClientConnection {
public:
    using Clock = std::chrono::steady_clock;

    ClientConnection() = default;
    ClientConnection(int fd, SSL* tls, std::string peer, int peer_port);
    ~ClientConnection();
    ClientConnection(ClientConnection&& other) noexcept;
    ClientConnection& operator=(ClientConnection&& other) noexcept;
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    int fd() const { return fd_; }
    SSL* tls() const { return tls_; }
    const std::string& peer() const { return peer_; }
    int peer_port() const { return peer_port_; }

    std::string& request() { return request_; }  // the bytes read so far
    const std::string& request() const { return request_; }
    // The path of the request line, without its query: what routes it.
    std::string_view Path() const;

    Clock::time_point arrival() const { return arrival_; }
    void set_arrival(Clock::time_point when) { arrival_ = when; }

    // Writes all of `data` before `deadline`; false when the client is gone
    // or too slow.
    bool Write(std::string_view data, Clock::time_point deadline);

private:
    void Close();

    int fd_ = -1;
    SSL* tls_ = nullptr;
    std::string peer_;
    int peer_port_ = 0;
    std::string request_;
    Clock::time_point arrival_;
};

}  // namespace wr745n::exporter
