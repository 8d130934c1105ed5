// What each export costs beyond the HTTP exchanges it has to make. For
// every export: one call is recorded (the emulator's request log, split into
// connections where the process connects), then calls through dlopen and a
// bare-libcurl replay of exactly those exchanges run interleaved, and the
// median of the ratios of each call to the baseline run beside it is
// printed with the requests, connections and heap allocations per call.
//
// Usage: export_overhead [--runs N] [--module PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "connection_counter.h"
#include "curl_baseline.h"
#include "exchange_plan.h"
#include "export_table.h"
#include "plugin.h"
#include "private_network.h"
#include "router_paths.h"
#include "wr745n_emulator/emulator.h"

namespace {

using wr745n::bench::ExchangePlan;
using wr745n::testing::ExportCase;
using wr745n::testing::Outputs;
using Clock = std::chrono::steady_clock;

const std::string kAddress = "127.0.0.1";
const std::string kUser = "admin";
const std::string kPassword = "admin";
constexpr double kTarget = 1.10;

struct Recording {
    wr745n::emulator::Emulator* router = nullptr;
    std::vector<size_t> connection_starts;  // requests logged before each connection
};
Recording recording;

void MarkConnection() {
    recording.connection_starts.push_back(recording.router->Requests().size());
}

// The pages are fetched without a query string; every command and form
// request carries one.
bool IsCommand(const std::string& target) { return target.find('?') != std::string::npos; }

struct Observed {
    ExchangePlan plan;
    std::vector<wr745n::emulator::RecordedRequest> requests;
    uint64_t connections = 0;
};

template <class Work>
Observed Observe(wr745n::emulator::Emulator& router, Work&& work) {
    router.ClearRequests();
    recording.connection_starts.clear();
    wr745n::bench::SetConnectionObserver(MarkConnection);
    const uint64_t before = wr745n::bench::ConnectionsOpened();
    work();
    Observed observed;
    observed.connections = wr745n::bench::ConnectionsOpened() - before;
    wr745n::bench::SetConnectionObserver(nullptr);
    observed.requests = router.Requests();

    std::vector<size_t> starts = recording.connection_starts;
    starts.push_back(observed.requests.size());
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        auto& connection = observed.plan.connections.emplace_back();
        for (size_t r = starts[i]; r < starts[i + 1] && r < observed.requests.size(); ++r) {
            const std::string& target = observed.requests[r].target;
            connection.push_back({target, IsCommand(target)});
        }
    }
    return observed;
}

bool SameExchanges(const Observed& a, const Observed& b) {
    if (a.connections != b.connections || a.requests.size() != b.requests.size()) return false;
    for (size_t i = 0; i < a.requests.size(); ++i) {
        if (a.requests[i].target != b.requests[i].target ||
            a.requests[i].header_lines != b.requests[i].header_lines ||
            a.requests[i].status != b.requests[i].status) {
            return false;
        }
    }
    return true;
}

std::string AuthorizationLine(const Observed& observed) {
    for (const auto& request : observed.requests) {
        for (const auto& line : request.header_lines) {
            if (line.rfind("Authorization:", 0) == 0) return line;
        }
    }
    return {};
}

template <class Work>
double Seconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Work>
uint64_t Allocations(Work&& work) {
    const uint64_t before = wr745n::bench::AllocationsOnThisThread();
    work();
    return wr745n::bench::AllocationsOnThisThread() - before;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::string PaddedPage(const std::string& page, size_t size) {
    std::string padded;
    padded.reserve(size + page.size());
    while (padded.size() < size)
        padded += "<TR><TD class=\"Item\" width=\"30%\">&nbsp;</TD></TR>\n";
    return padded + page;
}

// One call of an export, with what the default router holds, so that it
// does its whole work (no refusal) and leaves the router as the next round
// expects it. Its outputs start blank, as a host's do, costing nothing.
struct ExportCall {
    const ExportCase* entry = nullptr;
    wr745n::testing::CallValues values;

    void operator()(wr745n::testing::Plugin& plugin) const {
        Outputs outputs(Outputs::Preset::Blank);
        entry->call_with(plugin, kAddress, kUser, kPassword, values, outputs);
    }
};

struct Row {
    ExportCall call;
    ExchangePlan plan;
    uint64_t connections = 0;
    bool same_exchanges = false;
    std::vector<double> call_seconds, baseline_seconds;
    uint64_t call_allocations = 0, baseline_allocations = 0, large_page_allocations = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "export_overhead: cannot enter a private network: %s\n",
                     error.c_str());
        return 1;
    }
    int runs = 101;
    std::string module = WR745N_MODULE_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--module") == 0) module = argv[i + 1];
    }

    wr745n::emulator::EmulatorOptions options;
    options.max_recorded_requests = 1024;
    wr745n::emulator::Emulator router(options);
    if (!router.Start(&error)) {
        std::fprintf(stderr, "export_overhead: emulator: %s\n", error.c_str());
        return 1;
    }
    recording.router = &router;
    wr745n::testing::Plugin plugin(module.c_str());
    const wr745n::emulator::RouterState defaults;
    std::vector<ExportCall> calls;
    for (const ExportCase& entry : wr745n::testing::AllExports()) {
        if (LeavesAsFound(entry, defaults))
            calls.push_back({&entry, wr745n::testing::ValuesHeldBy(defaults)});
    }

    // Record each export's exchanges, in the order the rounds run them so
    // that each sees the router state it sees later.
    std::vector<Row> rows;
    std::string authorization;
    for (const ExportCall& call : calls) {
        call(plugin);  // warm
        Observed observed = Observe(router, [&] { call(plugin); });
        if (authorization.empty()) authorization = AuthorizationLine(observed);
        Row& row = rows.emplace_back();
        row.call = call;
        row.plan = observed.plan;
        row.connections = observed.connections;
    }
    const wr745n::bench::CurlBaseline baseline("http://" + kAddress + ":80", authorization);
    for (Row& row : rows) {
        // The baseline is checked against a fresh recording of the call.
        const Observed by_call = Observe(router, [&] { row.call(plugin); });
        const Observed by_baseline = Observe(router, [&] { baseline.Run(row.plan); });
        row.same_exchanges = SameExchanges(by_call, by_baseline);
    }

    // Interleaved rounds; the order of call and baseline alternates.
    for (Row& row : rows) {
        row.call_seconds.reserve(static_cast<size_t>(runs));
        row.baseline_seconds.reserve(static_cast<size_t>(runs));
    }
    for (int run = 0; run < runs; ++run) {
        for (Row& row : rows) {
            const auto by_call = [&] { row.call(plugin); };
            const auto by_baseline = [&] { baseline.Run(row.plan); };
            if (run % 2 == 0) {
                row.call_seconds.push_back(Seconds(by_call));
                row.baseline_seconds.push_back(Seconds(by_baseline));
            } else {
                row.baseline_seconds.push_back(Seconds(by_baseline));
                row.call_seconds.push_back(Seconds(by_call));
            }
        }
    }

    // Heap allocations per call: with the emulator's pages, then with every
    // page a megabyte larger.
    for (Row& row : rows) {
        row.call_allocations = Allocations([&] { row.call(plugin); });
        row.baseline_allocations = Allocations([&] { baseline.Run(row.plan); });
    }
    constexpr size_t kLargePage = 1u << 20;
    for (const char* path : wr745n::testing::kPagesRead) {
        if (auto page = router.RenderPage(path))
            router.OverridePage(path, PaddedPage(*page, kLargePage));
    }
    for (Row& row : rows) row.large_page_allocations = Allocations([&] { row.call(plugin); });
    router.ClearFaults();

    std::printf("%-23s %9s %9s %6s %9s %9s %7s %7s %8s %5s\n", "export", "call_us", "curl_us",
                "ratio", "requests", "conns", "allocs", "curl", "allocs1M", "same");
    double worst = 0.0;
    int over_target = 0, off_minimum = 0, not_same = 0;
    for (const Row& row : rows) {
        const double call_us = Median(row.call_seconds) * 1e6;
        const double baseline_us = Median(row.baseline_seconds) * 1e6;
        // Each call is paired with the baseline run next to it, which saw the
        // same load on the machine; the median of the pairs' ratios.
        std::vector<double> ratios;
        for (size_t i = 0; i < row.call_seconds.size() && i < row.baseline_seconds.size(); ++i) {
            if (row.baseline_seconds[i] > 0)
                ratios.push_back(row.call_seconds[i] / row.baseline_seconds[i]);
        }
        const double ratio = Median(ratios);
        worst = std::max(worst, ratio);
        over_target += ratio > kTarget;
        const size_t requests = row.plan.Requests();
        const bool at_minimum = requests == row.call.entry->fewest_requests &&
                                row.connections == row.call.entry->fewest_connections;
        off_minimum += !at_minimum;
        not_same += !row.same_exchanges;
        char requests_text[32], connections_text[32];
        std::snprintf(requests_text, sizeof requests_text, "%zu/%zu", requests,
                      row.call.entry->fewest_requests);
        std::snprintf(connections_text, sizeof connections_text, "%llu/%zu",
                      static_cast<unsigned long long>(row.connections),
                      row.call.entry->fewest_connections);
        std::printf("%-23s %9.1f %9.1f %6.3f %9s %9s %7llu %7llu %8llu %5s\n", row.call.entry->name,
                    call_us, baseline_us, ratio, requests_text, connections_text,
                    static_cast<unsigned long long>(row.call_allocations),
                    static_cast<unsigned long long>(row.baseline_allocations),
                    static_cast<unsigned long long>(row.large_page_allocations),
                    row.same_exchanges ? "yes" : "NO");
    }
    std::printf(
        "(call_us, curl_us: medians of %d interleaved runs; ratio: median of each call over the\n"
        " baseline run beside it; requests and conns: per call / fewest the rules allow;\n"
        " allocs: heap allocations per call by the module, curl: by the baseline,\n"
        " allocs1M: by the module with every page 1 MiB larger; same: baseline made the same "
        "exchanges)\n",
        runs);
    std::printf(
        "summary: worst ratio %.3f (target <= %.2f), %d of %zu over target, %d off the fewest "
        "requests/connections, %d baselines differing\n",
        worst, kTarget, over_target, rows.size(), off_minimum, not_same);
    return 0;
}
