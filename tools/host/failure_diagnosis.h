// The exports answer only 0 or -1. After a failure the tool asks the router
// itself, with one request for its start page, what went wrong.
#pragma once

#include <string>
#include <string_view>

#include "router_login.h"

namespace wr745n::host {

enum class FailureKind {
    Unreachable,         // nothing answered on port 80
    CredentialsRefused,  // the router answered 401
    OtherModel,          // it answered, but not as a TL-WR745N
    HttpError,           // its start page came with another status
    OperationFailed,     // all is well with the router, the operation itself failed
    TimedOut,            // fleet mode: the router took longer than --timeout
    Interrupted,         // fleet mode: stopped by a signal while its call ran; outcome unknown
    NotStarted,          // fleet mode: stopped by a signal before its turn
    Skipped,             // fleet mode: left alone on purpose (no value for it)
};

struct Diagnosis {
    FailureKind kind = FailureKind::OperationFailed;
    std::string message;  // one line: what is wrong and what to do
};

// The stable name of a kind for JSON and CSV, e.g. "credentials-refused".
std::string_view FailureKindName(FailureKind kind);

// After `failed` (its step, hint and time) the router's start page is asked
// for, with the module's own limits; a wait is reported as it was.
// After `failed_step` failed (`hint`: the reason, when the caller could tell
// it), asks the router with one request of its own what went wrong.
// `seconds_spent` is how long the failed work took, for the message.
Diagnosis DiagnoseFailure(const RouterLogin& login, double seconds_spent,
                          const std::string& failed_step, const std::string& hint);

}  // namespace wr745n::host
