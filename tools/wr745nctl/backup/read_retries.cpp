#include "backup/read_retries.h"

#include <thread>

namespace wr745n::ctl {

std::string ReadRetried(const std::function<std::string()>& read) {
    auto wait = kFirstRetryWait;
    for (int retry = 0;; ++retry) {
        const auto start = std::chrono::steady_clock::now();
        std::string step = read();
        if (step.empty() || retry == kReadRetries ||
            std::chrono::steady_clock::now() - start >= kQuickFailure) {
            return step;
        }
        std::this_thread::sleep_for(wait);
        wait *= 2;
    }
}

}  // namespace wr745n::ctl
