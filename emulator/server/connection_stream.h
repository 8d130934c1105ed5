// An httplib::Stream over one accepted socket. It keeps a copy of the bytes
// that the request parser consumed (the raw request line and header lines),
// can swallow httplib's own answer when a fault writes something else, and
// gives up any wait as soon as the emulator stops.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>

#include "stop_signal.h"

namespace wr745n::emulator {

class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, const StopSignal& stop, std::chrono::milliseconds io_timeout);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    using httplib::Stream::write;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

    // Waits up to `idle` for the next request of a kept-alive connection.
    bool WaitForRequest(std::chrono::milliseconds idle);

    void StartCapture() { captured_.clear(); }
    const std::string& Captured() const { return captured_; }

    // From now on httplib's writes report success and send nothing.
    void SwallowWrites() { swallow_ = true; }
    // Sends bytes whatever SwallowWrites said, after what httplib wrote
    // before; false when the peer is gone.
    bool WriteRaw(std::string_view bytes);
    // Sends what httplib wrote and the stream held back: an answer's status
    // line, header and body go out together, in one segment where they fit.
    bool Flush();

private:
    bool WaitFor(short events, std::chrono::milliseconds timeout) const;
    bool Fill(std::chrono::milliseconds timeout);
    bool Send(std::string_view bytes);

    socket_t sock_;
    const StopSignal& stop_;
    std::chrono::milliseconds io_timeout_;
    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
    std::string captured_;
    std::string held_back_;  // httplib's writes not sent yet
    bool swallow_ = false;
};

}  // namespace wr745n::emulator
