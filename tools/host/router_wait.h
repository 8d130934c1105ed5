// Waiting for a router to come back from a restart: it first stops
// answering its start page, then answers it again.
#pragma once

#include <chrono>

#include "router_login.h"

namespace wr745n::host {

enum class WaitEnd {
    AnsweredAgain,  // it stopped answering (or answered late), then answered again
    KeptAnswering,  // it kept answering promptly: it has not restarted
    NotBack,        // it stopped answering and had not answered again by the deadline
};

// A router that is up answers its start page well within this; a restarting
// one that still takes connections answers later, or not at all.
inline constexpr std::chrono::milliseconds kLateAnswer{1000};

struct WaitResult {
    WaitEnd end = WaitEnd::NotBack;
    double seconds = 0;       // from the call to its return
    double down_seconds = 0;  // from the first poll without an answer to the first with one
};

// Polls the start page (DiagnoseRouter) about twice a second, each poll cut
// short at the deadline, and returns at the first answer, of any HTTP
// status, that follows a poll without one, or at the first prompt answer
// (within kLateAnswer) that follows a late one; or at `deadline`. A router
// that refuses connections while it restarts, and one that takes them and
// answers slowly, are both seen to restart.
WaitResult WaitUntilAnswering(const RouterLogin& login,
                              std::chrono::steady_clock::time_point deadline);

// The same, for `seconds` from now (the --wait of the tool's commands).
WaitResult WaitUntilAnswering(const RouterLogin& login, double seconds);

}  // namespace wr745n::host
