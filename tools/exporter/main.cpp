// wr745n-exporter: Prometheus metrics of TL-WR745N routers, one router per
// /probe request, through the plug-in.
#include <curl/curl.h>
#include <unistd.h>
#include <zolvex/wr745n_version.h>

#include <csignal>
#include <cstdio>

#include "call_pool.h"
#include "command_line.h"
#include "exporter_metrics.h"
#include "exporter_server.h"
#include "host/core_dumps.h"
#include "host/memory_return.h"
#include "host/module_loader.h"
#include "host/open_file_room.h"
#include "http_handlers.h"
#include "listener.h"
#include "live_settings.h"
#include "log.h"
#include "prober.h"
#include "signal_requests.h"
#include "tls_context.h"

namespace {

using namespace wr745n::exporter;

// Also the status when the server does not start. Run returns the same number when core dumps
// cannot be forbidden.
constexpr int kExitCannotListen = 1;
constexpr int kExitUsage = 2;
constexpr int kExitModule = 3;

// Threads for the other endpoints than /probe, each of which answers at once.
constexpr size_t kOtherThreads = 4;
// Files of the exporter itself, beyond its calls and its clients'
// connections.
constexpr size_t kOwnFiles = 64;

// Every probe can wait for a slot while as many calls run, with room for
// probes answered at once.
size_t ProbeThreads(size_t concurrency) { return 2 * concurrency + 16; }

void PrintProblems(const std::vector<std::string>& problems) {
    for (const auto& problem : problems)
        std::fprintf(stderr, "wr745n-exporter: %s\n", problem.c_str());
}

// Tries what reading alone cannot show: it opens the listening socket and builds the TLS context,
// then drops both. This happens even after problems in the files, so one run lists everything.
// Because the socket is really bound, an exporter already listening on that address makes the
// check fail.
int CheckConfig(const std::string& config_path, const SettingsRead& read) {
    std::vector<std::string> problems = read.problems;
    Listener trial;
    std::string error;
    if (!trial.Open(read.listen, &error)) problems.push_back(config_path + ": listen: " + error);
    if (read.tls && !MakeTlsContext(*read.tls, &error))
        problems.push_back(read.web_source + ": " + error);
    if (!problems.empty()) {
        PrintProblems(problems);
        return kExitUsage;
    }
    // settings is set here: it is null only when there were problems, and those have returned
    // above.
    const ExporterConfig& config = read.settings->config;
    std::printf(
        "wr745n-exporter: %s is valid: %zu targets, %zu ranges, %s default, %zu modules%s\n",
        config.source.c_str(), config.targets.size(), config.ranges.size(),
        config.default_credentials ? "a" : "no", config.modules.size(),
        read.settings->web.source.empty() ? "" : "; the web configuration is valid");
    return 0;
}

// Runs the exporter until it is told to stop. The TLS files and the socket come first, so their
// failures end the start before the pool or server exists. Many of these locals hold references to
// earlier ones, so their order of declaration is also a rule of lifetime: the server goes before
// the engine, the TLS context and the listener it was given.
int Serve(const CommandLine& line, const SettingsSources& sources,
          std::shared_ptr<const Settings> first, const wr745n::host::Module& module,
          SignalRequests& signals) {
    // A reload replaces the settings; what only a restart changes is kept.
    const ListenAddress listen = first->config.listen;
    const auto concurrency = static_cast<size_t>(first->config.concurrency);
    TlsContext tls;
    if (first->web.tls) {
        std::string error;
        tls = MakeTlsContext(*first->web.tls, &error);
        if (!tls) {
            std::fprintf(stderr, "wr745n-exporter: %s: %s\n", first->web.source.c_str(),
                         error.c_str());
            return kExitUsage;
        }
    }
    Listener listener;
    std::string error;
    if (!listener.Open(listen, &error)) {
        std::fprintf(stderr, "wr745n-exporter: %s\n", error.c_str());
        return kExitCannotListen;
    }
    // With 8 call slots this makes 2 * 8 + 16 = 32 probe threads.
    const ExporterServer::Threads threads{ProbeThreads(concurrency), kOtherThreads};
    const RequestGate::Limits limits;
    // Adds up what may be open at once: the exporter's own files, those of every concurrent call,
    // and a share for the probe threads and the client connections. Falling short is only logged,
    // since a less busy exporter can still work.
    const auto room = wr745n::host::MakeRoomForOpenFiles(
        kOwnFiles + wr745n::host::kOpenFilesPerCall * concurrency + threads.probes +
        limits.connections);
    if (!room.enough()) {
        Log(LogLevel::Warn, "too few open files allowed: routers may fail as unreachable",
            {{"needed", std::to_string(room.needed)}, {"allowed", std::to_string(room.allowed)}});
    }

    const auto warn = [](const std::string& text) { Log(LogLevel::Warn, text); };
    LiveSettings settings(sources, std::move(first), warn);
    // The slots are fixed here, which is why a reload cannot change the concurrency.
    CallPool pool(concurrency);
    const Prober prober(module, pool);
    ExporterMetrics metrics(ZOLVEX_WR745N_VERSION, pool.Slots());
    HttpEngine engine;
    // Empty at first, because two things need each other: the figures function below reads the
    // server's drop counts, while the server is made only once the engine has its handlers. It is
    // filled before Start, so no request can find it null.
    std::unique_ptr<ExporterServer> server;
    // Shared by the HTTP handlers and the wait for signals, so a reload is counted and logged the
    // same way however it was asked for. A failed one logs a line per problem, and its false
    // return tells the caller that the old settings stay.
    const auto reload = [&] {
        const std::vector<std::string> problems = settings.Reload();
        metrics.RecordReload(problems.empty());
        if (problems.empty()) {
            Log(LogLevel::Info, "configuration reloaded", {{"file", line.config_path}});
        } else {
            for (const auto& problem : problems)
                Log(LogLevel::Error, "reload failed, the old configuration stays in use",
                    {{"problem", problem}});
        }
        return problems.empty();
    };
    const Exporter exporter{settings,
                            prober,
                            metrics,
                            [&] {
                                // Looked up at each call, so the figures are those of the moment
                                // and not of the start.
                                const auto& drops = server->drops();
                                return LiveFigures{pool.InFlight(), pool.Waiting(),
                                                   drops.client_limit, drops.connection_limit,
                                                   drops.read_timeout};
                            },
                            reload,
                            ZOLVEX_WR745N_VERSION};
    InstallHandlers(engine, exporter);
    server = std::make_unique<ExporterServer>(listener.fd(), tls.get(), engine, threads, limits);
    if (!server->Start(&error)) {
        std::fprintf(stderr, "wr745n-exporter: %s\n", error.c_str());
        return kExitCannotListen;
    }
    // Takes the host from the settings but the port from the listener, so that a configured port 0
    // appears as the port actually bound.
    const std::string address = ListenAddressText(listen.host, listener.port());
    Log(LogLevel::Info, "listening on " + address,
        {{"tls", tls ? "true" : "false"}, {"address", address}});
    // Serve stays in this call while the server's threads answer requests.
    signals.WaitForStop(reload);
    server->Stop();
    // A call still running uses the pool and the module, which a normal return would destroy
    // beneath it.
    if (pool.InFlight() > 0) {
        // Module calls cannot be cancelled; the process ends under them.
        std::fflush(nullptr);
        // _exit runs no destructors or exit handlers and leaves stdio buffers unwritten, hence the
        // flush before it.
        _exit(0);
    }
    return 0;
}

int Run(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv, ZOLVEX_WR745N_VERSION);
    if (line.print) {
        std::fputs(line.print->c_str(), stdout);
        return 0;
    }
    // Set before the first message can be logged, so that the chosen level holds for the warnings
    // of ReadSettings too.
    SetLogLevel(line.log_level);
    // From here on the process holds the routers' passwords: no core dump
    // may write them out, and no other user's process may read them through
    // ptrace or /proc.
    if (!wr745n::host::ForbidCoreDumps()) {
        std::fprintf(stderr, "wr745n-exporter: cannot keep the passwords out of core dumps\n");
        return 1;
    }
    const SettingsSources sources{line.config_path, line.listen, line.web_config_path};
    if (line.check_config) {
        // A check prints its warnings as plain text for whoever runs it; a normal start sends them
        // to the log.
        const auto warn = [](const std::string& text) {
            std::fprintf(stderr, "wr745n-exporter: warning: %s\n", text.c_str());
        };
        return CheckConfig(line.config_path, ReadSettings(sources, warn));
    }
    SettingsRead read =
        ReadSettings(sources, [](const std::string& text) { Log(LogLevel::Warn, text); });
    // All problems are printed at once, so a configuration with several mistakes needs no restart
    // for each.
    if (!read.settings) {
        PrintProblems(read.problems);
        return kExitUsage;
    }
    // Declared here and not in Serve, so that it outlives the pool and prober that use it. It is
    // loaded only after the settings were read without problems.
    wr745n::host::Module module;
    std::string error;
    if (!wr745n::host::LoadModule(line.module_path, &module, &error)) {
        std::fprintf(stderr, "wr745n-exporter: %s\n", error.c_str());
        return kExitModule;
    }
    // Before any thread: the failure checks use libcurl directly.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    wr745n::host::ReturnLargeBuffersToTheSystem();
    // Writing to a connection the client has closed would otherwise end the process; now the write
    // fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Before any thread starts, so that no signal handler runs inside a
    // module call: the watcher's thread takes them all.
    SignalRequests signals;
    // A named local, so it lasts until Serve has returned; a temporary would be gone at the end of
    // this line.
    const wr745n::host::SignalWatcher watcher(signals.Signals());
    return Serve(line, sources, std::move(read.settings), module, signals);
}

}  // namespace

// Turns a UsageError into a message and exit status 2. Other exceptions are not caught here and
// end the process through std::terminate.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "wr745n-exporter: %s\nSee: wr745n-exporter --help\n", error.what());
        return kExitUsage;
    }
}
