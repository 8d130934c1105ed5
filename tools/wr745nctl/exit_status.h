// The tool's exit statuses.
#pragma once

namespace wr745nctl {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOperationFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitModule = 3;
// Stopped by a signal: 128 + its number, as a shell reports it (130 for
// SIGINT, 143 for SIGTERM).
inline constexpr int kExitSignalBase = 128;

}  // namespace wr745nctl
