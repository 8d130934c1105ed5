#pragma once

namespace wr745n::wan {

inline constexpr char kStatusPage[] = "/userRpm/StatusRpm.htm";
inline constexpr char kWanMarker[] = "varwanPara=newArray";
inline constexpr char kPppoePage[] = "/userRpm/PPPoECfgRpm.htm";
inline constexpr char kPppoeMarker[] = "varpppoeInf=newArray";

}  // namespace wr745n::wan
