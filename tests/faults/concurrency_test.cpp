// Sixteen threads at once, each calling every read export and a set of
// writes against four emulated routers in turn. The writes resend what the
// routers hold, and a factory reset restores the state each started with,
// so every answer of every call has one right value: the one the same call
// gives when nothing else runs.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "export_table.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::RouterState;

constexpr int kThreads = 16;
constexpr int kRounds = 24;
constexpr int kRouters = 4;

std::string RouterAddress(int index) { return "127.0.0." + std::to_string(index + 1); }

RouterState StateOf(int index) {
    const std::string n = std::to_string(index + 1);
    RouterState state;
    state.firmware = "3.13." + n + " Build 13041" + n + " Rel.5134" + n + "n";
    state.hardware = "WR745N v" + n + " 0000000" + n;
    state.ssid = "Net-" + n;
    state.channel = 1 + 4 * index;
    state.encryption_mode = 2 + index % 3;
    state.passphrase = "passphrase-" + n;
    state.wan_type = 2;  // PPPoE, which the PPPoE writes below keep
    state.wan_ip = "100.64." + n + ".2";
    state.wan_gateway = "100.64." + n + ".1";
    state.dns1 = "100.64.0.5" + n;
    state.pppoe_account = "user" + n + "@isp";
    state.pppoe_password = "isp-secret-" + n;
    state.clients = {
        {"host-" + n, "00-1A-2B-3C-4D-0" + n, "192.168.1.10" + n, "01:00:00", index % 2 == 0}};
    state.log = {"SYSTEM INFO Router " + n + " started"};
    return state;
}

// The reads, and the changes that send back what the routers hold, so that
// none of them changes an answer.
std::vector<const ExportCase*> ReadExports() {
    std::vector<const ExportCase*> reads;
    for (const auto& entry : AllExports()) {
        if (entry.role == Role::Query || entry.role == Role::Detection) reads.push_back(&entry);
    }
    return reads;
}

std::vector<const ExportCase*> WriteExports(const RouterState& state) {
    std::vector<const ExportCase*> writes;
    for (const auto& entry : AllExports()) {
        const bool reads_only = entry.role == Role::Query || entry.role == Role::Detection;
        if (!reads_only && LeavesAsFound(entry, state)) writes.push_back(&entry);
    }
    return writes;
}

class Concurrency : public RouterTest {
protected:
    void SetUp() override {
        emulator::EmulatorOptions options;
        options.routers.clear();
        for (int i = 0; i < kRouters; ++i)
            options.routers.push_back({RouterAddress(i), StateOf(i)});
        options.max_recorded_requests = 256;
        StartRouter(std::move(options));
    }
};

// The log grows with every form the router takes, so a log answer is right
// when it begins with the log the router started with.
bool AnswerIsRight(const ExportCase& read, const Outputs& got, const Outputs& reference) {
    if (std::string(read.name) != "GetLog") return got.Describe() == reference.Describe();
    return got.text1.rfind(reference.text1, 0) == 0;
}

TEST_F(Concurrency, SixteenThreadsOnFourRoutersGetEveryAnswerRight) {
    const std::vector<const ExportCase*> reads = ReadExports();
    // Every router is of the same connection type, so one set of writes
    // serves them all.
    const std::vector<const ExportCase*> writes = WriteExports(StateOf(0));

    // Reference answers, one call at a time.
    std::map<std::pair<int, std::string>, Outputs> reference;
    for (int r = 0; r < kRouters; ++r) {
        for (const ExportCase* read : reads) {
            Outputs& outputs = reference[{r, read->name}];
            const int result = read->call(plugin(), RouterAddress(r), kUser, kPassword, outputs);
            ASSERT_EQ(result, 0) << read->name << " on " << RouterAddress(r);
        }
    }

    std::atomic<int> calls{0};
    std::atomic<int> reboots[kRouters] = {};
    std::mutex problems_mutex;
    std::vector<std::string> problems;
    auto report = [&](std::string problem) {
        std::lock_guard lock(problems_mutex);
        if (problems.size() < 20) problems.push_back(std::move(problem));
    };

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const int r = (t + round) % kRouters;
                const std::string address = RouterAddress(r);
                const CallValues held = ValuesHeldBy(StateOf(r));
                // Reads and writes interleaved, a different order per thread.
                const size_t steps = reads.size() + writes.size();
                for (size_t step = 0; step < steps; ++step) {
                    const size_t i = (step * 7 + static_cast<size_t>(t)) % steps;
                    ++calls;
                    if (i < reads.size()) {
                        const ExportCase& read = *reads[i];
                        Outputs outputs;
                        const int result = read.call(plugin(), address, kUser, kPassword, outputs);
                        const Outputs& want = reference.at({r, read.name});
                        if (result != 0 || !AnswerIsRight(read, outputs, want)) {
                            report(std::string(read.name) + " on " + address + ": " +
                                   std::to_string(result) + " " + outputs.Describe() +
                                   " instead of " + want.Describe());
                        }
                    } else {
                        const ExportCase& write = *writes[i - reads.size()];
                        Outputs outputs;
                        const int result =
                            write.call_with(plugin(), address, kUser, kPassword, held, outputs);
                        if (write.reboots) ++reboots[r];
                        if (result != 0) {
                            report(std::string(write.name) + " on " + address + ": " +
                                   std::to_string(result));
                        }
                    }
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GE(router->PeakConcurrentRequests(), 2u) << "the calls never overlapped";
    EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
    for (int r = 0; r < kRouters; ++r) {
        EXPECT_EQ(router->RebootCount(RouterAddress(r)), reboots[r].load()) << RouterAddress(r);
        const RouterState now = router->State(RouterAddress(r));
        const RouterState was = StateOf(r);
        EXPECT_EQ(now.ssid, was.ssid);
        EXPECT_EQ(now.channel, was.channel);
        EXPECT_TRUE(now.wifi_enabled);
        EXPECT_EQ(now.passphrase, was.passphrase);
        EXPECT_EQ(now.pppoe_account, was.pppoe_account);
        EXPECT_EQ(now.pppoe_password, was.pppoe_password);
    }
    std::printf("%d threads x %d calls = %d calls on %d routers in %.1f s\n", kThreads,
                calls.load() / kThreads, calls.load(), kRouters, seconds);
}

}  // namespace
}  // namespace wr745n::testing
