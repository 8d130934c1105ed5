#pragma once

namespace wr745n::device {

inline constexpr char kStatusPage[] = "/userRpm/StatusRpm.htm";
inline constexpr char kStatusMarker[] = "varstatusPara=newArray";

}  // namespace wr745n::device
