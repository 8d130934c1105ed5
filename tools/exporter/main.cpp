// wr745n-exporter: Prometheus metrics of TL-WR745N routers, one router per
// /probe request, through the plug-in.
#include <curl/curl.h>
#include <httplib.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "call_pool.h"
#include "command_line.h"
#include "exporter_config.h"
#include "exporter_metrics.h"
#include "host/module_loader.h"
#include "http_handlers.h"
#include "listen_address.h"
#include "prober.h"
#include "target_credentials.h"

namespace {

using namespace wr745n::exporter;

constexpr int kExitCannotListen = 1;
constexpr int kExitUsage = 2;
constexpr int kExitModule = 3;

// Every probe can wait for a slot while as many calls run, and /metrics
// still finds a thread.
size_t HttpThreads(const ExporterConfig& config) {
    return 2 * static_cast<size_t>(config.concurrency) + 8;
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "wr745n-exporter: warning: %s\n", text.c_str());
}

// SIGINT and SIGTERM are taken by a thread of their own, so that no signal
// handler runs inside a module call.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

int Serve(const ExporterConfig& config, const CredentialTable& credentials,
          const wr745n::host::Module& module) {
    CallPool pool(static_cast<size_t>(config.concurrency));
    const Prober prober(module, pool);
    ExporterMetrics metrics(WR745N_VERSION, pool.Slots());
    const Exporter exporter{config, credentials, prober, pool, metrics, WR745N_VERSION};

    httplib::Server server;
    const size_t threads = HttpThreads(config);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // One request per connection: an idle kept-alive connection would hold
    // a thread that a probe needs.
    server.set_keep_alive_max_count(1);
    InstallHandlers(server, exporter);

    const ListenAddress& listen = config.listen;
    int port = listen.port;
    const bool bound = port == 0 ? (port = server.bind_to_any_port(listen.host)) > 0
                                 : server.bind_to_port(listen.host, port);
    if (!bound) {
        std::fprintf(stderr,
                     "wr745n-exporter: cannot listen on %s: the port is taken or the "
                     "address is not this machine's\n",
                     ListenAddressText(listen.host, listen.port).c_str());
        return kExitCannotListen;
    }
    std::thread([&server] {
        const sigset_t signals = StopSignals();
        int signal_number = 0;
        sigwait(&signals, &signal_number);
        server.stop();
    }).detach();
    std::fprintf(stderr, "wr745n-exporter: listening on %s\n",
                 ListenAddressText(listen.host, port).c_str());
    server.listen_after_bind();
    if (pool.InFlight() > 0) {
        // Module calls cannot be cancelled; the process ends under them.
        std::fflush(nullptr);
        _exit(0);
    }
    return 0;
}

int Run(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("wr745n-exporter %s\n", WR745N_VERSION);
        return 0;
    }
    ExporterConfig config = LoadConfig(line.config_path);
    if (line.listen) {
        std::string error;
        const auto listen = ParseListenAddress(*line.listen, &error);
        if (!listen) throw UsageError("--listen: " + error);
        config.listen = *listen;
    }
    const CredentialTable credentials = CredentialTable::FromConfig(config, Warn);
    if (line.check_config) {
        std::printf(
            "wr745n-exporter: %s is valid: %zu targets, %zu ranges, %s default, %zu modules\n",
            config.source.c_str(), config.targets.size(), config.ranges.size(),
            config.default_credentials ? "a" : "no", config.modules.size());
        return 0;
    }
    wr745n::host::Module module;
    std::string error;
    if (!wr745n::host::LoadModule(line.module_path, &module, &error)) {
        std::fprintf(stderr, "wr745n-exporter: %s\n", error.c_str());
        return kExitModule;
    }
    // Before any thread: the failure checks use libcurl directly.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return Serve(config, credentials, module);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "wr745n-exporter: %s\nSee: wr745n-exporter --help\n", error.what());
        return kExitUsage;
    } catch (const ConfigError& error) {
        std::fprintf(stderr, "wr745n-exporter: %s\n", error.what());
        return kExitUsage;
    }
}
