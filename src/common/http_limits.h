// Time and size limits for every request to a router, shared by the plug-in
// and the tool's own checks so that the two always wait alike.
#pragma once

#include <cstddef>

namespace wr745n {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kNextByteTimeoutSeconds = 30;
constexpr long kRequestTimeoutSeconds = 120;
// NOLINTNEXTLINE(bugprone-implicit-widening-of-multiplication-result): 16 MiB fits an int
constexpr size_t kMaxPageBytes = 16 * 1024 * 1024;

}  // namespace wr745n
