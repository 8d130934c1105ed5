// A host that forks while its other threads make their first calls. The
// child gets a copy of whatever those threads held at that instant, locks
// and one-time set-up half done included, and its own call must still
// come back with the normal answer.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "router_test.h"

namespace wr745n::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kCallsPerThread = 4;
constexpr size_t kMaxChildren = 32;
// A call to a router that answers at once takes milliseconds; a child that
// is not back when every bound of a call would have run out is stuck.
constexpr auto kChildBound = std::chrono::seconds(35);

// The child's whole life: one call, its verdict as the exit status.
[[noreturn]] void CallAndExit(Plugin& module) {
    std::string ssid;
    const int result = module.GetWifiSSID(kAddress, kUser, kPassword, &ssid);
    _exit(result == 0 && ssid == "Office" ? 0 : 1);
}

// Exit statuses of `children`, in order; -1 for a child still running at
// the deadline, which is then killed.
std::vector<int> WaitForAll(const std::vector<pid_t>& children) {
    const auto deadline = std::chrono::steady_clock::now() + kChildBound;
    std::vector<int> statuses(children.size(), -1);
    std::vector<bool> done(children.size(), false);
    for (size_t left = children.size(); left > 0;) {
        for (size_t i = 0; i < children.size(); ++i) {
            int status = 0;
            if (done[i] || waitpid(children[i], &status, WNOHANG) != children[i]) continue;
            done[i] = true;
            --left;
            statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (left == 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            for (size_t i = 0; i < children.size(); ++i) {
                if (done[i]) continue;
                kill(children[i], SIGKILL);
                waitpid(children[i], nullptr, 0);
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return statuses;
}

using Fork = RouterTest;

TEST_F(Fork, AChildForkedDuringTheFirstCallsCallsNormally) {
    Plugin& module = plugin();  // loaded; no call made yet in this process
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            for (int call = 0; call < kCallsPerThread; ++call) {
                std::string ssid;
                if (module.GetWifiSSID(kAddress, kUser, kPassword, &ssid) != 0) ++failed;
            }
            ++finished;
        });
    }

    // Fork again and again while the threads call, so that children are
    // made at many points of their first calls.
    go = true;
    std::vector<pid_t> children;
    while (children.size() < kMaxChildren && finished < kThreads) {
        const pid_t child = fork();
        if (child == 0) CallAndExit(module);
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            break;
        }
        children.push_back(child);
    }
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(WaitForAll(children), std::vector<int>(children.size(), 0))
        << "0: the child's call gave the normal answer; 1: a wrong answer; "
           "-1: still running after "
        << kChildBound.count() << " s";
}

}  // namespace
}  // namespace wr745n::testing
