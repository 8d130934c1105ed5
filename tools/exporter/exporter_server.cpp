/*
 * Moves each request from the gate to one of two thread pools, which run the engine on it and then
 * close the connection. `probes_taken_` decides whether a probe gets a probe thread or is answered
 * by the others.
 */
#include "exporter_server.h"

namespace wr745n::exporter {

ExporterServer::ExporterServer(int listen_fd, SSL_CTX* tls, HttpEngine& engine, Threads threads,
                               RequestGate::Limits limits)
    : engine_(engine),
      threads_(threads),
      probe_threads_(threads.probes),
      other_threads_(threads.others),
      gate_(listen_fd, tls, limits,
            [this](ClientConnection connection) { Dispatch(std::move(connection)); }) {}

ExporterServer::~ExporterServer() { Stop(); }

bool ExporterServer::Start(std::string* error) { return gate_.Start(error); }

void ExporterServer::Stop() {
    if (stopped_) return;
    stopped_ = true;
    // The gate goes first, so that nothing is dispatched to a pool that is shutting down; the
    // pools then finish their queued jobs.
    gate_.Stop();
    probe_threads_.shutdown();
    other_threads_.shutdown();
}

void ExporterServer::Dispatch(ClientConnection connection) {
    // std::function needs a copyable job; the connection is closed as soon
    // as its answer is written.
    auto shared = std::make_shared<ClientConnection>(std::move(connection));
    const auto answer = [this, shared](bool no_probe_thread) {
        engine_.Answer(*shared, no_probe_thread);
        *shared = ClientConnection();
    };
    if (shared->Path() != "/probe") {
        other_threads_.enqueue([answer] { answer(false); });
    } else if (probes_taken_.fetch_add(1) < threads_.probes) {
        probe_threads_.enqueue([this, answer] {
            answer(false);
            --probes_taken_;
        });
    } else {
        // Gives back the place just counted: with 72 probe threads, the 73rd probe saw 72 and
        // takes none.
        --probes_taken_;
        other_threads_.enqueue([answer] { answer(true); });
    }
}

}  // namespace wr745n::exporter
