// What the exporter holds after large answers: routers that send pages far
// over the module's limit make every call hold tens of megabytes for a
// moment; that memory must go back to the system afterwards.
#include <gmock/gmock.h>

#include <thread>
#include <vector>

#include "exporter_test.h"
#include "process_resources.h"
#include "router_paths.h"

namespace wr745n::exporter_testing {
namespace {

using wr745n::testing::StatusBytes;

TEST_F(ExporterTest, MemoryReturnsToTheSystemAfterLargePages) {
    constexpr int kRouters = 32;
    StartRouters(std::vector<emulator::RouterState>(kRouters));
    emulator::Fault huge{emulator::Fault::Kind::HugeBody};
    huge.size = 20u << 20;
    for (int i = 0; i < kRouters; ++i)
        routers->SetFault(testing::kStatusPage, huge, RouterAddress(i));
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 32\n", kDefaultLogin)));
    const double before = StatusBytes(exporter->pid(), "VmRSS");

    std::vector<std::thread> probes;
    for (int i = 0; i < kRouters; ++i) {
        probes.emplace_back([&, i] {
            const Answer answer = Probe(RouterAddress(i), "basic", "60");
            EXPECT_EQ(answer.status, 200);
            EXPECT_THAT(answer.body,
                        ::testing::HasSubstr("wr745n_probe_outcome{outcome=\"failed\"} 1"));
        });
    }
    for (auto& probe : probes) probe.join();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double after = StatusBytes(exporter->pid(), "VmRSS");
    const double peak = StatusBytes(exporter->pid(), "VmHWM");
    RecordProperty("rss_before_mb", static_cast<int>(before / 1e6));
    RecordProperty("rss_peak_mb", static_cast<int>(peak / 1e6));
    RecordProperty("rss_after_mb", static_cast<int>(after / 1e6));
    EXPECT_LT(after, 150e6) << "before " << before / 1e6 << " MB, peak " << peak / 1e6 << " MB";
    EXPECT_GT(peak, 200e6);  // the pages were held, and given back
}

}  // namespace
}  // namespace wr745n::exporter_testing
