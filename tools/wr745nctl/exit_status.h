// The tool's exit statuses.
#pragma once

namespace wr745nctl {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOperationFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitModule = 3;

}  // namespace wr745nctl
