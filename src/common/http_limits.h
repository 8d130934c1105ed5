// Bounds on every request the module makes, so that a stalled or hostile
// device holds neither a host thread nor its memory for ever. The host tool
// reads them too, to explain a failure, so nothing here depends on the HTTP
// library.
#pragma once

#include <chrono>
#include <cstddef>

namespace wr745n {

// From the start of a request until its TCP connection stands.
inline constexpr std::chrono::seconds kConnectTimeout{30};
// From the connection (or the last byte of the answer) to the next byte of
// the answer.
inline constexpr std::chrono::seconds kNextByteTimeout{30};
// One request from start to end, whatever its bytes do.
inline constexpr std::chrono::seconds kRequestTimeout{120};
// A page body longer than this is a failed fetch.
inline constexpr size_t kMaxPageBytes = size_t{16} << 20;

}  // namespace wr745n
