// Which waiting work a free slot takes: the earliest deadline first; and
// work that finds no slot by its deadline is never started.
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

// Holds the pool's only slot until released.
class Blocker {
public:
    // Returns only once the work is in flight, so whatever a test queues afterwards finds the slot
    // taken. The 30 seconds lie beyond every deadline used below.
    explicit Blocker(CallPool& pool)
        : thread_([&] {
              pool.Run(
                  [&] {
                      while (!release_) std::this_thread::sleep_for(milliseconds(1));
                  },
                  Clock::now() + std::chrono::seconds(30), Clock::now() + std::chrono::seconds(30));
          }) {
        while (pool.InFlight() == 0) std::this_thread::sleep_for(milliseconds(1));
    }
    ~Blocker() { Release(); }
    void Release() {
        // The flag goes up before the join, as the work loops until it sees it. The joinable check
        // lets a test release early and the destructor call this again.
        release_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    // Stands before thread_, since members are initialised in this order and the new thread reads
    // the flag at once.
    std::atomic<bool> release_{false};
    std::thread thread_;
};

TEST(CallPool, WaitingWorkIsTakenEarliestDeadlineFirst) {
    CallPool pool(1);
    Blocker blocker(pool);
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> threads;
    // Neither rising nor falling, so taking work in order of arrival (20 first) or newest first
    // (5, then 15) would fail. Waiting for the queue to grow after each start fixes the order of
    // arrival.
    for (const int seconds : {20, 10, 25, 15, 5}) {
        threads.emplace_back([&, seconds] {
            pool.Run(
                [&, seconds] {
                    const std::lock_guard lock(mutex);
                    order.push_back(seconds);
                },
                Clock::now() + std::chrono::seconds(seconds),
                Clock::now() + std::chrono::seconds(seconds));
        });
        while (pool.Waiting() < threads.size()) std::this_thread::sleep_for(milliseconds(1));
    }
    blocker.Release();
    for (auto& thread : threads) thread.join();
    EXPECT_THAT(order, ::testing::ElementsAre(5, 10, 15, 20, 25));
}

TEST(CallPool, WorkWithoutASlotByItsLatestStartIsNeverStarted) {
    CallPool pool(1);
    Blocker blocker(pool);
    bool made = false;
    const auto asked = Clock::now();
    // The two times lie far apart so that the elapsed time shows which one ended the wait: about
    // 100 ms, not 5000.
    EXPECT_EQ(pool.Run([&] { made = true; }, asked + milliseconds(100), asked + milliseconds(5000)),
              CallPool::Wait::NoSlot);
    EXPECT_LT(Clock::now() - asked, milliseconds(2000));  // given up at its latest start
    EXPECT_EQ(pool.Waiting(), 0u);
    blocker.Release();
    EXPECT_FALSE(made);
    // Running past its deadline: the caller goes, the work finishes on its slot.
    std::atomic<bool> finished{false};
    // The caller is back after about 50 ms of 200. The lambda still refers to `finished`, so the
    // loop below must see the slot empty before the test returns.
    EXPECT_EQ(pool.Run(
                  [&] {
                      std::this_thread::sleep_for(milliseconds(200));
                      finished = true;
                  },
                  Clock::now() + milliseconds(50), Clock::now() + milliseconds(50)),
              CallPool::Wait::StillRunning);
    EXPECT_EQ(pool.InFlight(), 1u);
    while (pool.InFlight() > 0) std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace wr745n::exporter
