// Probes under overload: every one is answered by its deadline, counted
// from its arrival; the probes under way finish instead of all slowing
// down together; and a probe that could not get a call slot says so
// (no-slot) instead of blaming the router.
#include <gmock/gmock.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "exporter_test.h"
#include "router_paths.h"

namespace wr745n::exporter_testing {
namespace {

struct Ended {
    std::string outcome;
    std::optional<double> up;
    double seconds = 0;  // until the answer, as the client saw it
};

using ProbeFunction =
    std::function<Answer(const std::string&, const std::string&, const std::string&)>;

// `count` probes at once of the routers RouterAddress(first ..
// first + routers - 1), each with the scrape timeout header `timeout`.
std::vector<Ended> ProbeAtOnce(int count, int first, int routers, const char* module,
                               const std::string& timeout, const ProbeFunction& probe) {
    std::vector<Ended> ended(static_cast<size_t>(count));
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            const Answer answer = probe(RouterAddress(first + i % routers), module, timeout);
            const Samples samples(answer.body);
            for (const auto& sample : samples.All("wr745n_probe_outcome"))
                if (sample.value == 1) ended[i].outcome = sample.labels.at("outcome");
            ended[i].up = samples.Value("wr745n_up");
            ended[i].seconds = answer.seconds;
        });
    }
    for (auto& thread : threads) thread.join();
    return ended;
}

int Count(const std::vector<Ended>& ended, const std::string& outcome) {
    return static_cast<int>(std::count_if(ended.begin(), ended.end(),
                                          [&](const Ended& e) { return e.outcome == outcome; }));
}

// Eight call slots, routers answering after 200 ms, a 5 s scrape timeout:
// a full probe needs 2 s of one slot, so 16 probes at once all fit. With
// every call served first come first served, 24 at once made every probe
// late; probes under way now go first, and more probes than fit cost no
// probe that fits.
TEST_F(ExporterTest, UnderOverloadTheProbesThatFitStillSucceed) {
    StartRouters(std::vector<emulator::RouterState>(48), std::chrono::milliseconds(200));
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 8\n", kDefaultLogin)));
    const auto probe = [&](const std::string& a, const std::string& m, const std::string& t) {
        return Probe(a, m, t);
    };
    std::map<int, int> successes;
    for (const int at_once : {16, 24, 48}) {
        const std::vector<Ended> ended = ProbeAtOnce(at_once, 0, 48, "full", "5", probe);
        successes[at_once] = Count(ended, "success");
        for (const auto& e : ended) {
            EXPECT_LT(e.seconds, 4.5 + 0.3) << at_once;  // by the deadline, less the margin
            EXPECT_THAT(e.outcome, ::testing::AnyOf("success", "timed-out", "no-slot"));
        }
        if (at_once == 48) {
            EXPECT_GT(Count(ended, "no-slot"), 0);  // never started: the exporter was full
        }
    }
    EXPECT_EQ(successes[16], 16);
    EXPECT_GE(successes[24], successes[16]);
    EXPECT_GE(successes[48], successes[16]);
}

// A healthy router starved of the slot by a slow one, with more probes
// than threads to answer them: each probe is answered by its deadline,
// counted from its arrival, as no-slot and without a verdict on the router
// (no wr745n_up), and the router was never asked.
TEST_F(ExporterTest, AProbeWithoutASlotIsAnsweredByItsDeadlineAsNoSlot) {
    StartRouters({{}, {}});
    emulator::Fault stall{emulator::Fault::Kind::Stall};
    stall.duration = std::chrono::milliseconds(5000);
    routers->SetFault(testing::kStartPage, stall, RouterAddress(0));
    // One slot and 18 threads for probes.
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 1\n", kDefaultLogin)));
    std::thread slow([&] { EXPECT_EQ(Probe(RouterAddress(0), "basic", "6").status, 200); });
    const auto in_flight = [&] {
        return Samples(Get("/metrics").body).Value("wr745n_exporter_calls_in_flight").value_or(-1);
    };
    while (in_flight() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const auto probe = [&](const std::string& a, const std::string& m, const std::string& t) {
        return Probe(a, m, t);
    };
    const std::vector<Ended> ended = ProbeAtOnce(60, 1, 1, "basic", "2", probe);
    int at_once = 0;
    for (const auto& e : ended) {
        EXPECT_EQ(e.outcome, "no-slot");
        EXPECT_FALSE(e.up.has_value());
        EXPECT_LT(e.seconds, 1.5 + 0.3);
        at_once += e.seconds < 0.5 ? 1 : 0;
    }
    EXPECT_GE(at_once, 60 - 18);  // no thread was free for them
    const Samples own(Get("/metrics").body);
    EXPECT_EQ(own.Value("wr745n_exporter_probes_total", {{"outcome", "no-slot"}}), 60);
    for (const auto& request : routers->Requests()) EXPECT_EQ(request.router, RouterAddress(0));
    slow.join();
}

}  // namespace
}  // namespace wr745n::exporter_testing
