// Ten thousand calls, every export in turn, against a sound router: the
// process holds as many descriptors afterwards as before, and its resident
// memory does not grow with the number of calls.
#include <algorithm>
#include <cstdio>

#include "export_table.h"
#include "process_resources.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

constexpr int kCalls = 10000;
// The calls run in spans; a leak grows the memory in every span, while what
// a loaded machine adds once (another arena, a worker's stack touched for
// the first time) shows in one span only, so the smallest growth counts.
constexpr int kSpans = 4;
// Room for the allocator's own bookkeeping; a leak of even a few dozen
// bytes per call would exceed it in every span.
constexpr long kResidentGrowthAllowed = 128 * 1024;

class Resources : public RouterTest {
protected:
    void SetUp() override {
        emulator::EmulatorOptions options;
        options.max_recorded_requests = 16;  // keeps the emulator's own memory flat
        StartRouter(std::move(options));
    }

    // Calls the exports in table order from `first`; returns how many failed.
    int CallInTurn(int first, int count) {
        const auto& exports = AllExports();
        int failed = 0;
        for (int i = first; i < first + count; ++i) {
            router->SetState({});  // each change operation starts from the same router
            Outputs outputs;
            if (exports[static_cast<size_t>(i) % exports.size()].call(plugin(), kAddress, kUser,
                                                                      kPassword, outputs) != 0) {
                ++failed;
            }
        }
        return failed;
    }
};

TEST_F(Resources, DescriptorsAndMemoryStayFlatOverTenThousandCalls) {
    // Warm up: the first calls set up what lives as long as the process
    // (curl's global state, the emulator's workers, the allocator's arenas).
    ASSERT_EQ(CallInTurn(0, 1000), 0);
    ASSERT_TRUE(router->WaitUntilIdle(kSettleBound));
    const int descriptors_before = OpenDescriptors();
    const long resident_before = ResidentBytes();

    long resident = resident_before;
    long smallest_growth = 0;
    for (int span = 0; span < kSpans; ++span) {
        EXPECT_EQ(CallInTurn(1000 + span * (kCalls / kSpans), kCalls / kSpans), 0);
        EXPECT_TRUE(router->WaitUntilIdle(kSettleBound));
        const long resident_now = ResidentBytes();
        smallest_growth = span == 0 ? resident_now - resident
                                    : std::min(smallest_growth, resident_now - resident);
        resident = resident_now;
    }

    const int descriptors_after = OpenDescriptors();
    std::printf(
        "%d calls: descriptors %d -> %d, resident memory %ld KiB -> %ld KiB, smallest growth "
        "over %d calls %ld KiB\n",
        kCalls, descriptors_before, descriptors_after, resident_before / 1024, resident / 1024,
        kCalls / kSpans, smallest_growth / 1024);
    EXPECT_EQ(descriptors_after, descriptors_before);
#ifdef WR745N_SANITIZED
    // The sanitizers keep freed memory in quarantine and shadow it; their
    // leak checks stand in for this figure.
    (void)kResidentGrowthAllowed;
#else
    EXPECT_LE(smallest_growth, kResidentGrowthAllowed);
#endif
}

}  // namespace
}  // namespace wr745n::testing
