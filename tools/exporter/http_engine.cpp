#include "http_engine.h"

#include <algorithm>
#include <chrono>

namespace wr745n::exporter {

namespace {

// How long an answer may take to write to a client that reads slowly.
constexpr std::chrono::seconds kWriteTime{10};

thread_local RequestContext current;

// The request as the gate read it; the answer straight to the client.
class BufferedStream final : public httplib::Stream {
public:
    explicit BufferedStream(ClientConnection& connection)
        : connection_(connection), deadline_(ClientConnection::Clock::now() + kWriteTime) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const std::string& request = connection_.request();
        const size_t n = std::min(size, request.size() - offset_);
        request.copy(ptr, n, offset_);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        return connection_.Write({ptr, size}, deadline_) ? static_cast<ssize_t>(size) : -1;
    }
    using httplib::Stream::write;
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.peer();
        port = connection_.peer_port();
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return connection_.fd(); }

private:
    ClientConnection& connection_;
    const ClientConnection::Clock::time_point deadline_;
    size_t offset_ = 0;
};

}  // namespace

HttpEngine::HttpEngine() {
    // No endpoint takes a body; the gate reads at most this much anyway.
    set_payload_max_length(size_t{16} * 1024);
    // httplib builds some tables lazily on first use; parse one request
    // here, before the threads that answer exist, so that they only read
    // them.
    ClientConnection nowhere;
    nowhere.request() = "GET /?a=%41 HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\n\r\n";
    BufferedStream stream(nowhere);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
}

void HttpEngine::Answer(ClientConnection& connection, bool no_probe_thread) {
    current = {&connection, no_probe_thread};
    BufferedStream stream(connection);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    current = {};
}

const RequestContext& CurrentRequest() { return current; }

}  // namespace wr745n::exporter
