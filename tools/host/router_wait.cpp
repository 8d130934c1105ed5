#include "host/router_wait.h"

#include <algorithm>
#include <optional>
#include <thread>

#include <zolvex/wr745n_diagnosis.h>

namespace wr745n::host {

namespace {

using Clock = std::chrono::steady_clock;

// A restarting router that drops connection attempts would hold a poll for
// the module's whole connection limit; this one notices it sooner. A router
// that is up answers its start page well within it.
constexpr std::chrono::milliseconds kPollLimit{5000};
constexpr std::chrono::milliseconds kPollInterval{500};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

WaitResult WaitUntilAnswering(const RouterLogin& login, Clock::time_point deadline) {
    const auto start = Clock::now();
    std::optional<Clock::time_point> went_down;
    WaitResult result;
    for (auto now = start; now < deadline; now = Clock::now()) {
        const auto limit = std::min(
            kPollLimit, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        const bool answered =
            zolvex::wr745n::DiagnoseRouter(login.address, login.user, login.password, limit)
                .http_status != 0;
        const auto polled = Clock::now();
        if (!answered && !went_down) went_down = now;
        if (answered && went_down) {
            result.end = WaitEnd::AnsweredAgain;
            result.down_seconds = Seconds(polled - *went_down);
            result.seconds = Seconds(polled - start);
            return result;
        }
        std::this_thread::sleep_until(std::min(now + kPollInterval, deadline));
    }
    result.end = went_down ? WaitEnd::NotBack : WaitEnd::KeptAnswering;
    if (went_down) result.down_seconds = Seconds(Clock::now() - *went_down);
    result.seconds = Seconds(Clock::now() - start);
    return result;
}

}  // namespace wr745n::host
