// What the host programs share from tools/host/: numbers as operators type
// them, a call with a deadline, and the watcher of signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "host/deadline_call.h"
#include "host/number_text.h"
#include "host/signal_watcher.h"

namespace wr745n::host {
namespace {

TEST(NumberText, TakesTheWholeTextAsADecimalNumberOnly) {
    struct Case {
        const char* text;
        std::optional<long long> whole;  // from -10 to 1024
        std::optional<double> decimal;   // from 0 to 86400
        std::optional<double> at_most;   // from 0, at most 86400
    };
    const Case cases[] = {
        {"8", 8, 8, 8},
        {"0", 0, 0, 0},
        {"-5", -5, std::nullopt, std::nullopt},
        {"1024", 1024, 1024, 1024},
        {"1025", std::nullopt, 1025, 1025},
        {"99999999999999999999", std::nullopt, std::nullopt, 86400},
        {"1.5", std::nullopt, 1.5, 1.5},
        {"6e1", std::nullopt, 60, 60},
        {"1e400", std::nullopt, std::nullopt, 86400},
        {"-1e400", std::nullopt, std::nullopt, std::nullopt},
        {"1e-400", std::nullopt, std::nullopt, 0},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {" 4", std::nullopt, std::nullopt, std::nullopt},
        {"4 ", std::nullopt, std::nullopt, std::nullopt},
        {"+4", std::nullopt, std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt, std::nullopt},
        {"4x", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WholeNumber(c.text, -10, 1024), c.whole);
        EXPECT_EQ(DecimalNumber(c.text, 0, 86400), c.decimal);
        EXPECT_EQ(DecimalNumberAtMost(c.text, 0, 86400), c.at_most);
    }
}

TEST(CallWithDeadline, GivesTheResultOrLeavesTheCallRunning) {
    EXPECT_EQ(CallWithDeadline<int>([] { return 7; }, std::chrono::seconds(30)), 7);

    // A call that cannot return before the deadline: no result, and the call
    // finishes later on its own thread without touching the caller.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<int> finished;
    std::future<int> finished_with = finished.get_future();
    const std::optional<int> result = CallWithDeadline<int>(
        [released, finished = std::make_shared<std::promise<int>>(std::move(finished))] {
            released.wait();
            finished->set_value(8);
            return 8;
        },
        std::chrono::milliseconds(20));
    EXPECT_EQ(result, std::nullopt);
    release.set_value();
    EXPECT_EQ(finished_with.get(), 8);
}

// The threads of this process, the calling one included.
long ThreadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

// Signals sent to the whole process reach the watcher's thread.
TEST(SignalWatcher, StopsOnceAndTakesOtherSignalsEachTime) {
    // The watcher keeps its signals from the threads started after it, and
    // the programs make it before any other. A thread of an earlier test
    // that is still ending (the call left running above) would take a signal
    // sent to the process and end it: wait until it is gone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ThreadsOfThisProcess() > 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ThreadsOfThisProcess(), 1) << "another thread would take the signals";
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> stops, others;
    {
        const SignalWatcher watcher({{SIGTERM, SIGINT},
                                     [&](int number) {
                                         const std::lock_guard lock(mutex);
                                         stops.push_back(number);
                                         changed.notify_all();
                                     },
                                     {SIGHUP},
                                     [&](int number) {
                                         const std::lock_guard lock(mutex);
                                         others.push_back(number);
                                         changed.notify_all();
                                     },
                                     "a second stop signal\n"});
        const auto received = [&](const std::vector<int>& list, size_t count) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, std::chrono::seconds(30),
                                    [&] { return list.size() >= count; });
        };
        kill(getpid(), SIGHUP);
        ASSERT_TRUE(received(others, 1));
        kill(getpid(), SIGHUP);
        ASSERT_TRUE(received(others, 2));
        EXPECT_EQ(watcher.first_stop(), 0);
        kill(getpid(), SIGTERM);
        ASSERT_TRUE(received(stops, 1));
        EXPECT_EQ(watcher.first_stop(), SIGTERM);
    }
    EXPECT_EQ(stops, std::vector<int>{SIGTERM});
    EXPECT_EQ(others, (std::vector<int>{SIGHUP, SIGHUP}));
    EXPECT_STREQ(SignalName(SIGHUP), "SIGHUP");
    EXPECT_EQ(SignalExitStatus(SIGHUP), 129);
}

}  // namespace
}  // namespace wr745n::host
