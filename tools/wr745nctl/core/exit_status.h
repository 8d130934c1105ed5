// The tool's exit statuses; a signal that stops the tool makes it exit
// with 128 + the signal's number, as a shell reports it (130 for SIGINT,
// 143 for SIGTERM).
#pragma once

#include "core/host_library.h"
#include "core/options.h"

namespace wr745n::ctl {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOperationFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitModule = 3;
// --exit-codes=detailed: what the diagnosis found, each its own status.
inline constexpr int kExitUnreachable = 4;
inline constexpr int kExitCredentialsRefused = 5;
inline constexpr int kExitOtherModel = 6;
inline constexpr int kExitHttpError = 7;
inline constexpr int kExitTimedOut = 8;
// Fleet mode: routers failed in more than one of the ways above.
inline constexpr int kExitMixedFailures = 9;

// The status a command that failed as `kind` ends the tool with: 1 with
// simple exit codes, the kind's own with detailed ones.
int FailureExitStatus(FailureKind kind, ExitCodes codes);

}  // namespace wr745n::ctl
