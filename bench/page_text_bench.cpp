// Page text building and array scanning on a 1 MiB router-like page, each
// against memcpy of the same buffer in the same run. Repetitions of the three
// are interleaved at random, and the ratios of their median rates are printed
// at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "http/page_text.h"
#include "router_like_body.h"
#include "scan/array_scan.h"

namespace {

constexpr size_t kBodySize = 1u << 20;

const std::string& Body() {
    static const std::string body = wr745n::bench::RouterLikeBody(kBodySize);
    return body;
}

const std::string& PageText() {
    static const std::string text = wr745n::BuildPageText(Body());
    return text;
}

void BM_Memcpy(benchmark::State& state) {
    const std::string& body = Body();
    std::string copy(body.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), body.data(), body.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_Memcpy);

void BM_BuildPageText(benchmark::State& state) {
    const std::string& body = Body();
    for (auto _ : state) {
        std::string text = wr745n::BuildPageText(body);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_BuildPageText);

void BM_ScanLateField(benchmark::State& state) {
    const std::string& text = PageText();
    const wr745n::FieldRequest field{wr745n::bench::kLateStartComma, wr745n::bench::kLateEndComma,
                                     1, 1};
    for (auto _ : state) {
        auto raw = wr745n::ScanArrayField(text, wr745n::bench::kLateMarker, field);
        benchmark::DoNotOptimize(raw);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScanLateField);

// Passes every run on to the console and keeps the median rate of each
// benchmark (or its only rate when there are no repetitions).
class RateCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const auto rate = run.counters.find("bytes_per_second");
            if ((median || single) && rate != run.counters.end()) {
                rates_[run.run_name.function_name] = rate->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Rate(const std::string& name) const {
        const auto found = rates_.find(name);
        return found == rates_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> rates_;
};

// One line per ratio; a figure without a target is there for reading only.
void PrintRatio(const char* label, double rate, double memcpy_rate,
                std::optional<double> target = std::nullopt) {
    const double ratio = memcpy_rate > 0 ? rate / memcpy_rate : 0.0;
    std::printf("ratio %-20s %6.3f   (%.2f GB/s vs memcpy %.2f GB/s", label, ratio, rate / 1e9,
                memcpy_rate / 1e9);
    if (target) std::printf("; target >= %.2f", *target);
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults first, so that flags given on the command line win.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {
        "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.05"};
    for (std::string& flag : defaults) args.push_back(flag.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    RateCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("page body %zu bytes, page text %zu bytes\n", Body().size(), PageText().size());
    const double memcpy_rate = collector.Rate("BM_Memcpy");
    // A router page is a few kilobytes and a call waits on the network, so
    // the page text's rate has no target of its own.
    PrintRatio("page_text/memcpy", collector.Rate("BM_BuildPageText"), memcpy_rate);
    PrintRatio("scan/memcpy", collector.Rate("BM_ScanLateField"), memcpy_rate, 0.5);
    return 0;
}
