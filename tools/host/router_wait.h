// Waiting for a router to come back from a restart: it first stops
// answering its start page, then answers it again.
#pragma once

#include <chrono>

#include "router_login.h"

namespace wr745n::host {

enum class WaitEnd {
    AnsweredAgain,  // it stopped answering, then answered again
    KeptAnswering,  // it never stopped answering: it has not restarted
    NotBack,        // it stopped answering and had not answered again by the deadline
};

struct WaitResult {
    WaitEnd end = WaitEnd::NotBack;
    double seconds = 0;       // from the call to its return
    double down_seconds = 0;  // from the first poll without an answer to the first with one
};

// Polls the start page (DiagnoseRouter) about twice a second, each poll cut
// short at the deadline, and returns at the first answer, of any HTTP
// status, that follows a poll without one; or at `deadline`.
WaitResult WaitUntilAnswering(const RouterLogin& login,
                              std::chrono::steady_clock::time_point deadline);

}  // namespace wr745n::host
