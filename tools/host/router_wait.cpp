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
    bool went_silent = false;  // a poll went without an answer, not only a late one
    WaitResult result;
    for (auto now = start; now < deadline; now = Clock::now()) {
        const auto limit = std::min(
            kPollLimit, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
        const bool answered =
            zolvex::wr745n::DiagnoseRouter(login.address, login.user, login.password, limit)
                .http_status != 0;
        const auto polled = Clock::now();
        const bool late = answered && polled - now > kLateAnswer;
        if ((!answered || late) && !went_down) went_down = now;
        went_silent = went_silent || !answered;
        // After silence any answer is the router back; after late answers
        // only a prompt one is, since a slow answer is still the restart.
        if (answered && went_down && (went_silent || !late)) {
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

WaitResult WaitUntilAnswering(const RouterLogin& login, double seconds) {
    return WaitUntilAnswering(login, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(seconds)));
}

}  // namespace wr745n::host
