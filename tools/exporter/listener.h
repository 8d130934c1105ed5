// The exporter's listening socket. It is made here rather than by the HTTP
// library, whose own socket takes SO_REUSEPORT (so that a second exporter
// on the same port would share the requests instead of failing) and a
// queue of 5 connections waiting to be accepted (so that a burst of scrapes
// beyond that waits a second for the client's SYN to be sent again).
#pragma once

#include <string>

#include "listen_address.h"

namespace wr745n::exporter {

// Closes its socket when it goes.
class Listener {
public:
    Listener() = default;
    ~Listener();
    Listener(Listener&& other) noexcept;
    Listener& operator=(Listener&& other) noexcept;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds `address` and listens, non-blocking. False with the reason in
    // *error, e.g. "cannot listen on 127.0.0.1:9745: the address is in use".
    bool Open(const ListenAddress& address, std::string* error);

    int fd() const { return fd_; }
    int port() const { return port_; }  // the one bound, also when port 0 was asked for

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace wr745n::exporter
