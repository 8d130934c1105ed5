// The tool's exit statuses; a signal that stops the tool makes it exit
// with 128 + the signal's number, as a shell reports it (130 for SIGINT,
// 143 for SIGTERM).
#pragma once

namespace wr745n::ctl {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOperationFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitModule = 3;

}  // namespace wr745n::ctl
