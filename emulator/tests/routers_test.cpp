// Many routers in one emulator: separate state, faults and counts; restarts
// after a reboot, on the port chosen at the start; many slow answers held at
// once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "emulator_fixture.h"

namespace wr745n::emulator::testing {
namespace {

const std::string kReboot = "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
const std::string kFirst = "127.0.1.1";
const std::string kSecond = "127.0.1.2";

// Only the second router gets its own firmware text, so a status page shows which of the two
// answered.
EmulatorOptions TwoRouters() {
    EmulatorOptions options;
    options.routers = {RouterOptions{kFirst, {}}, RouterOptions{kSecond, {}}};
    options.routers[1].state.firmware = "second firmware";
    return options;
}

TEST(Routers, EachAddressHasItsOwnRouter) {
    Emulator emulator(TwoRouters());
    ASSERT_TRUE(emulator.Start());
    EXPECT_NE(Get("/userRpm/StatusRpm.htm", kSecond).body.find("second firmware"),
              std::string::npos);
    EXPECT_EQ(Get("/userRpm/StatusRpm.htm", kFirst).body.find("second firmware"),
              std::string::npos);
    // Get() gives status 0 when there is no answer at all, as opposed to an HTTP error.
    EXPECT_EQ(Get("/", "127.0.0.1").status, 0);  // not served

    // From here every change goes to the second router only. The checks below then look at both,
    // so that a change leaking into the first would show.
    EXPECT_EQ(Get(kReboot, kSecond).status, 200);
    emulator.Mutate([](RouterState& state) { state.ssid = "Changed"; }, kSecond);
    emulator.SetFault("/", Fault{}, kSecond);
    emulator.OverridePage("/userRpm/StatusRpm.htm", "override", kSecond);

    EXPECT_EQ(emulator.RebootCount(kFirst), 0);
    EXPECT_EQ(emulator.RebootCount(kSecond), 1);
    EXPECT_EQ(emulator.RebootCount(), 0);  // the first router
    EXPECT_EQ(emulator.State(kFirst).ssid, "Office");
    EXPECT_EQ(emulator.State(kSecond).ssid, "Changed");
    EXPECT_EQ(Get("/", kFirst).status, 200);
    // The default Fault set above answers with 500, while the same path on the first router still
    // gives 200.
    EXPECT_EQ(Get("/", kSecond).status, 500);
    EXPECT_NE(Get("/userRpm/StatusRpm.htm", kFirst).body, "override");

    auto requests = emulator.Requests();
    // Fatal, because the next lines index into the list. The two earliest entries are the status
    // pages asked for at the top, second router first; the request to the unserved address left no
    // entry between them.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].router, kSecond);
    EXPECT_EQ(requests[1].router, kFirst);
    EXPECT_THROW(emulator.State("127.0.9.9"), std::out_of_range);
}

TEST(Routers, RebootDowntimeRefusesConnectionsToThatRouterOnly) {
    EmulatorOptions options = TwoRouters();
    options.reboot_downtime = std::chrono::milliseconds(400);
    Emulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    EXPECT_EQ(Get(kReboot, kFirst).status, 200);
    // This must run within the 400 ms of downtime that the reboot has just begun, so nothing slow
    // may be put in between.
    EXPECT_EQ(Get("/", kFirst).status, 0);
    EXPECT_EQ(Get("/", kSecond).status, 200);
    // Waits for the router to come back instead of sleeping for a fixed time, with five seconds as
    // the upper limit.
    EXPECT_TRUE(emulator.WaitUntilServing(std::chrono::seconds(5), kFirst));
    EXPECT_EQ(Get("/", kFirst).status, 200);
    EXPECT_EQ(emulator.RebootCount(kFirst), 1);
}

TEST(Routers, PortZeroIsChosenOnceForAllAndKeptAfterAReboot) {
    EmulatorOptions options = TwoRouters();
    options.port = 0;
    options.reboot_downtime = std::chrono::milliseconds(200);
    Emulator emulator(options);
    std::string error;
    ASSERT_TRUE(emulator.Start(&error)) << error;
    const int port = emulator.Port();
    ASSERT_NE(port, 0);
    const std::string auth = "Basic YWRtaW46YWRtaW4=";
    EXPECT_EQ(Get("/", kSecond, auth, port).status, 200);
    EXPECT_EQ(Get(kReboot, kFirst, auth, port).status, 200);
    // Twice the downtime of 200 ms, which leaves the router time to listen again before it is
    // asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Uses the port noted before the reboot: a router that came back on a newly chosen port would
    // not answer here.
    EXPECT_EQ(Get("/", kFirst, auth, port).status, 200);
    EXPECT_EQ(emulator.Port(), port);
}

TEST(Routers, SlowRebootAnswersLate) {
    EmulatorOptions options;
    options.reboot_downtime = std::chrono::milliseconds(1000);
    options.reboot_slow = true;
    options.reboot_slow_latency = std::chrono::milliseconds(300);
    Emulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    EXPECT_EQ(Get(kReboot).status, 200);
    auto start = std::chrono::steady_clock::now();
    // Asked within the 1000 ms of downtime. With `reboot_slow` the router answers during that time
    // instead of refusing, but not before 300 ms have passed.
    EXPECT_EQ(Get("/").status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST(Routers, HoldsManySlowAnswersAtOnce) {
    constexpr int kRouters = 200;
    constexpr auto kLatency = std::chrono::milliseconds(500);
    EmulatorOptions options;
    // Starts from an empty list, so that the emulator holds exactly the routers added below.
    options.routers.clear();
    for (int i = 0; i < kRouters; ++i) {
        options.routers.push_back(RouterOptions{"127.0.3." + std::to_string(i + 1), {}});
    }
    options.latency = kLatency;
    Emulator emulator(options);
    std::string error;
    ASSERT_TRUE(emulator.Start(&error)) << error;

    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kRouters; ++i) {
        // `i` is captured by value because the loop goes on changing it while the threads run; the
        // counter is shared and therefore atomic.
        clients.emplace_back([&, i] {
            if (Get("/", "127.0.3." + std::to_string(i + 1)).status == 200) ++answered;
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(answered.load(), kRouters);
    // Held together: one after another, there would never be two at once.
    EXPECT_GE(emulator.PeakConcurrentRequests(), static_cast<size_t>(kRouters / 2));
    EXPECT_EQ(emulator.Requests().size(), static_cast<size_t>(kRouters));
}

}  // namespace
}  // namespace wr745n::emulator::testing
