// Which waiting call a free slot takes: those of probes under way first,
// then the earliest deadline, so that overload does not slow every probe
// down together.
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "call_pool.h"

namespace wr745n::exporter {
namespace {

using Clock = CallPool::Clock;
using std::chrono::milliseconds;

TEST(CallPool, StartedProbesCallsGoFirstThenTheEarliestDeadline) {
    CallPool pool(1);
    std::atomic<bool> release{false};
    std::mutex mutex;
    std::vector<std::string> order;
    const auto far = Clock::now() + std::chrono::seconds(30);
    std::thread blocker([&] {
        pool.Run(
            [&] {
                while (!release) std::this_thread::sleep_for(milliseconds(1));
            },
            far, false);
    });
    while (pool.InFlight() == 0) std::this_thread::sleep_for(milliseconds(1));
    struct Waiter {
        const char* name;
        bool started;
        int deadline_seconds;
    };
    const Waiter waiters[] = {
        {"new, late", false, 20},     {"new, early", false, 10},   {"started, late", true, 25},
        {"started, early", true, 15}, {"new, earliest", false, 5},
    };
    std::vector<std::thread> threads;
    for (const auto& w : waiters) {
        threads.emplace_back([&, w] {
            pool.Run(
                [&, w] {
                    const std::lock_guard lock(mutex);
                    order.push_back(w.name);
                },
                Clock::now() + std::chrono::seconds(w.deadline_seconds), w.started);
        });
        while (pool.Waiting() < threads.size()) std::this_thread::sleep_for(milliseconds(1));
    }
    release = true;
    blocker.join();
    for (auto& thread : threads) thread.join();
    EXPECT_THAT(order, ::testing::ElementsAre("started, early", "started, late", "new, earliest",
                                              "new, early", "new, late"));
}

TEST(CallPool, ACallWithoutASlotByItsDeadlineIsNeverMade) {
    CallPool pool(1);
    std::atomic<bool> release{false};
    std::thread blocker([&] {
        pool.Run(
            [&] {
                while (!release) std::this_thread::sleep_for(milliseconds(1));
            },
            Clock::now() + std::chrono::seconds(30), true);
    });
    while (pool.InFlight() == 0) std::this_thread::sleep_for(milliseconds(1));
    bool made = false;
    EXPECT_EQ(pool.Run([&] { made = true; }, Clock::now() + milliseconds(50), true),
              CallPool::Wait::NoSlot);
    EXPECT_EQ(pool.Waiting(), 0u);
    release = true;
    blocker.join();
    EXPECT_FALSE(made);
}

}  // namespace
}  // namespace wr745n::exporter
