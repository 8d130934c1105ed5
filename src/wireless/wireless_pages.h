#pragma once

namespace wr745n::wireless {

inline constexpr char kNetworkPage[] = "/userRpm/WlanNetworkRpm.htm";
inline constexpr char kSecurityPage[] = "/userRpm/WlanSecurityRpm.htm";
inline constexpr char kWirelessMarker[] = "varwlanPara=newArray";

}  // namespace wr745n::wireless
