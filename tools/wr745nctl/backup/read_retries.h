// Reads that fail now and then are tried again: a router that answers a
// few requests with an error status must not end a backup or a restore,
// nor the read-back that checks a change. Only reads: a form is never sent
// twice. Only failures another try can mend: after the first failure the
// router's start page is asked once why, and a refused login, another
// model or an address where nothing answers ends the read at once, so that
// a wrong password costs no more refused logins than a read without
// retries (a router may lock out after a few).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/host_library.h"

namespace wr745n::ctl {

// Tries again after a failure up to this many times, waiting
// kFirstRetryWait, then twice and four times as long.
inline constexpr int kReadRetries = 3;
inline constexpr std::chrono::milliseconds kFirstRetryWait{200};
// A failure that took this long (the module waited out its limits on a
// silent router) is not tried again: another try would wait as long.
inline constexpr std::chrono::seconds kQuickFailure{10};

struct ReadOutcome {
    std::string step;  // the step that failed; empty when the read went through
    // Set when the router's start page told a failure no retry can mend:
    // the failure whole, so that the router is not asked again.
    std::optional<Diagnosis> diagnosis = std::nullopt;

    bool Failed() const { return !step.empty(); }
    // For a line about the failed step: ": " and the diagnosis, or empty.
    std::string Why() const { return diagnosis ? ": " + diagnosis->message : std::string(); }
};

// `read` returns the step that failed, or empty; ReadRetried the last
// try's step, with the diagnosis that ended the tries when one did.
ReadOutcome ReadRetried(const RouterLogin& login, const std::function<std::string()>& read);

}  // namespace wr745n::ctl
