// The exporter's HTTP side: the listening socket, the gate where requests
// arrive, and two sets of threads that answer them: one for probes, which
// wait on routers, and one for everything else (health, readiness, the
// exporter's own metrics, the landing page, reloads), so that those answer
// while every probe thread waits. A probe that arrives while every probe
// thread is busy is answered at once, by the other threads, as one that
// got no slot.
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "http_engine.h"
#include "request_gate.h"

namespace wr745n::exporter {

class ExporterServer {
public:
    struct Threads {
        size_t probes = 72;
        size_t others = 4;
    };

    // `listen_fd` and `engine` must outlive the server; `tls` may be null.
    ExporterServer(int listen_fd, SSL_CTX* tls, HttpEngine& engine, Threads threads,
                   RequestGate::Limits limits = {});
    ~ExporterServer();
    ExporterServer(const ExporterServer&) = delete;
    ExporterServer& operator=(const ExporterServer&) = delete;

    bool Start(std::string* error);
    // Takes no more requests and waits for the answers under way.
    void Stop();

    const RequestGate::Drops& drops() const { return gate_.drops(); }

private:
    void Dispatch(ClientConnection connection);

    HttpEngine& engine_;
    const Threads threads_;
    std::atomic<size_t> probes_taken_{0};  // probes queued for or answered by probe threads
    httplib::ThreadPool probe_threads_;
    httplib::ThreadPool other_threads_;
    RequestGate gate_;
    bool stopped_ = false;
};

}  // namespace wr745n::exporter
