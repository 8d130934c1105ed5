// Reads that fail now and then are tried again: a router that answers a
// few requests with an error status must not end a backup or a restore,
// nor the read-back that checks a change. Only reads: a form is never sent
// twice.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace wr745n::ctl {

// Tries again after a failure up to this many times, waiting
// kFirstRetryWait, then twice and four times as long.
inline constexpr int kReadRetries = 3;
inline constexpr std::chrono::milliseconds kFirstRetryWait{200};
// A failure that took this long (the module waited out its limits on a
// silent router) is not tried again: another try would wait as long.
inline constexpr std::chrono::seconds kQuickFailure{10};

// `read` returns the step that failed, or empty; so does ReadRetried, with
// the last try's step.
std::string ReadRetried(const std::function<std::string()>& read);

}  // namespace wr745n::ctl
