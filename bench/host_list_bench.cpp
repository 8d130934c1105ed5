// The host list's work after both pages are fetched: cutting the client
// list and deciding for every client whether the station page holds its
// hardware address. Half the clients are wireless; the station page is
// router-like filler with the stations' array at its end. Beside it, the
// search record by record (one scan of the station page per client) on
// fewer records, scaled up to the same count for comparison.
//
// Set HOST_LIST_BENCH_FULL_PER_RECORD=1 to also run the record-by-record
// search on all 20,000 records (minutes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clients/host_list.h"
#include "http/page_text.h"
#include "router_like_body.h"
#include "text/substring_set.h"

namespace {

struct Pages {
    std::string list;
    std::string stations;
    std::vector<std::string> macs;
};

// A fleet's clients come from a few makers, so their addresses share the
// first three bytes (and with them the filler's own sample address).
std::string RandomMac(std::mt19937& random) {
    static constexpr const char* kMakers[] = {"00-1A-2B-", "00-1A-2C-", "00-0C-29-", "3C-5A-B4-",
                                              "00-50-56-", "F0-9F-C2-", "00-1E-C2-", "AC-DE-48-"};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string mac = kMakers[random() % std::size(kMakers)];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) mac += '-';
        const unsigned byte = random() % 256;
        mac += kHex[byte >> 4];
        mac += kHex[byte & 15];
    }
    return mac;
}

// Page texts as the readers see them (spaces gone, CR LF line ends).
const Pages& PagesFor(size_t records, size_t station_page_size) {
    static std::map<std::pair<size_t, size_t>, Pages> made;
    Pages& pages = made[{records, station_page_size}];
    if (!pages.list.empty()) return pages;
    std::mt19937 random(745);
    std::string list = "<SCRIPT>\nvar DHCPDynList = new Array(\n";
    std::string station_array = "var hostList = new Array(\n";
    for (size_t i = 0; i < records; ++i) {
        pages.macs.push_back(RandomMac(random));
        const std::string& mac = pages.macs.back();
        list += "\"host-" + std::to_string(i) + "\", \"" + mac + "\", \"192.168." +
                std::to_string(i / 250) + "." + std::to_string(i % 250) + "\", \"01:00:00\",\n";
        if (i % 2 == 0) station_array += "\"" + mac + "\", 5, 1200, 900,\n";
    }
    list += "0,0 );\nvar DHCPDynPara = new Array(\n2,\n4,\n0,0 );\n</SCRIPT>\n";
    station_array += "0,0 );\n";
    pages.list = wr745n::BuildPageText(list);
    const size_t filler =
        station_page_size > station_array.size() ? station_page_size - station_array.size() : 0;
    pages.stations = wr745n::BuildPageText(wr745n::bench::RouterLikeBody(filler) + station_array);
    return pages;
}

void SetCounters(benchmark::State& state, const Pages& pages, size_t records) {
    state.counters["records"] = static_cast<double>(records);
    state.counters["station_KiB"] = static_cast<double>(pages.stations.size()) / 1024;
}

// The whole walk, as GetHostList runs it after its two fetches.
void BM_HostList(benchmark::State& state) {
    const auto records = static_cast<size_t>(state.range(0));
    const Pages& pages = PagesFor(records, static_cast<size_t>(state.range(1)));
    for (auto _ : state) {
        std::vector<HostInfo> hosts;
        const bool found = wr745n::clients::AppendHostRecords(pages.list, pages.stations, &hosts);
        if (!found || hosts.size() != records) state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(hosts.data());
    }
    SetCounters(state, pages, records);
}
BENCHMARK(BM_HostList)
    ->Args({20000, 1 << 20})
    ->Args({65536, 16 << 20})
    ->Unit(benchmark::kMillisecond);

// The station page searched once per record, the first `searched` records.
void BM_PerRecordSearch(benchmark::State& state) {
    const auto searched = static_cast<size_t>(state.range(0));
    const Pages& pages = PagesFor(20000, static_cast<size_t>(state.range(1)));
    const std::string_view stations = pages.stations;
    for (auto _ : state) {
        size_t wireless = 0;
        for (size_t i = 0; i < searched; ++i) {
            wireless += stations.find(pages.macs[i]) != std::string_view::npos ? 1 : 0;
        }
        benchmark::DoNotOptimize(wireless);
    }
    SetCounters(state, pages, searched);
}
BENCHMARK(BM_PerRecordSearch)->Args({200, 1 << 20})->Unit(benchmark::kMillisecond);

// Collects each run's median (or only) time per iteration, in seconds.
class TimeCollector : public benchmark::ConsoleReporter {
public:
    // Without colour, so that the figures printed after it can be read by
    // line.
    TimeCollector() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && !run.error_occurred) {
                seconds_[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? -1.0 : found->second;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    if (const char* full = std::getenv("HOST_LIST_BENCH_FULL_PER_RECORD");
        full != nullptr && std::string_view(full) == "1") {
        benchmark::RegisterBenchmark("BM_PerRecordSearch", BM_PerRecordSearch)
            ->Args({20000, 1 << 20})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=5",
                              "--benchmark_report_aggregates_only=true",
                              "--benchmark_min_time=0.05"};
    for (std::string& flag : defaults) args.push_back(flag.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double one_pass = collector.Seconds("BM_HostList/20000/1048576");
    const double big = collector.Seconds("BM_HostList/65536/16777216");
    const double per_record = collector.Seconds("BM_PerRecordSearch/200/1048576");
    const double per_record_full = collector.Seconds("BM_PerRecordSearch/20000/1048576");
    std::printf("host_list 20000 records, 1 MiB station page: %.1f ms (target < 1000 ms)\n",
                one_pass * 1e3);
    std::printf("host_list 65536 records, 16 MiB station page: %.1f ms\n", big * 1e3);
    std::printf("record-by-record search, 200 records: %.1f ms, so about %.1f s for 20000\n",
                per_record * 1e3, per_record * 100);
    if (per_record_full >= 0) {
        std::printf("record-by-record search, 20000 records: %.1f s\n", per_record_full);
    }
    return 0;
}
