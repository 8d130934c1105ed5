// A host may fork while its other threads convert texts. The child gets the
// C library's lock on its conversions as it stood at that instant; taken by
// a thread that the child does not have, it would never be given back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/charset.h"

namespace wr745n {
namespace {

// "Wireless" in UTF-8 and in GBK.
constexpr char kUtf8[] = "\xE6\x97\xA0\xE7\xBA\xBF";
constexpr char kGbk[] = "\xCE\xDE\xCF\xDF";

TEST(ForkGuard, AChildForkedWhileOthersConvertConvertsToo) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!stop) ConvertCharset(kUtf8, "UTF-8", "GBK");
        });
    }
    // Without the guard about one child in a few hundred is stuck.
    int stuck = 0;
    for (int i = 0; i < 1000; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            alarm(5);  // stuck: ended by SIGALRM
            _exit(ConvertCharset(kUtf8, "UTF-8", "GBK") == kGbk ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++stuck;
    }
    stop = true;
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(stuck, 0);
}

}  // namespace
}  // namespace wr745n
