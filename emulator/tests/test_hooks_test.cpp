// What tests wait on instead of the clock: arrivals counted past the log's
// limit, the peak of concurrent requests, connections closed, and waits
// that give up at their bound.
#include <gtest/gtest.h>

#include <chrono>

#include "emulator_fixture.h"

namespace wr745n::emulator::testing {
namespace {

using std::chrono::milliseconds;

TEST(TestHooks, CountWhatArrivedAndGiveUpAtTheirBound) {
    EmulatorOptions options;
    options.max_recorded_requests = 2;
    Emulator emulator(options);
    ASSERT_TRUE(emulator.Start());

    EXPECT_FALSE(emulator.WaitForRequests(1, milliseconds(50)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get("/").status, 200);
    EXPECT_EQ(emulator.RequestsArrived(), 3u);
    EXPECT_EQ(emulator.Requests().size(), 2u);
    EXPECT_TRUE(emulator.WaitForRequests(3, milliseconds(0)));
    EXPECT_FALSE(emulator.WaitForRequests(4, milliseconds(50)));
    EXPECT_EQ(emulator.PeakConcurrentRequests(), 1u);  // one after another
    EXPECT_TRUE(emulator.WaitUntilIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(emulator.WaitUntilServing(milliseconds(0)));

    emulator.ClearRequests();
    EXPECT_EQ(emulator.RequestsArrived(), 0u);
    EXPECT_EQ(emulator.PeakConcurrentRequests(), 0u);
}

TEST(TestHooks, IdleWaitsForAConnectionThatStaysOpen) {
    Emulator emulator;
    ASSERT_TRUE(emulator.Start());
    {
        httplib::Client client("127.0.0.1", 80);
        client.set_keep_alive(true);
        ASSERT_TRUE(client.Get("/", {{"Authorization", "Basic YWRtaW46YWRtaW4="}}));
        EXPECT_FALSE(emulator.WaitUntilIdle(milliseconds(100)));
    }
    EXPECT_TRUE(emulator.WaitUntilIdle(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace wr745n::emulator::testing
