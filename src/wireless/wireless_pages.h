#pragma once

#include "scan/array_scan.h"

namespace wr745n::wireless {

inline constexpr char kNetworkPage[] = "/userRpm/WlanNetworkRpm.htm";
inline constexpr char kSecurityPage[] = "/userRpm/WlanSecurityRpm.htm";
inline constexpr char kWirelessMarker[] = "varwlanPara=newArray";

// Network page: the name is a quoted string on its own line, the flag and
// the channel are numbers.
inline constexpr FieldRequest kSsid{2, 3, 4, 5};
inline constexpr FieldRequest kEnabled{7, 8, 1, 1};
inline constexpr FieldRequest kChannel{9, 10, 1, 1};
// Security page.
inline constexpr FieldRequest kSecuritySwitch{0, 1, 1, 1};
inline constexpr FieldRequest kSecurityType{1, 2, 1, 1};
inline constexpr FieldRequest kPskOptions{2, 3, 1, 1};
inline constexpr FieldRequest kPassphrase{8, 9, 4, 5};

}  // namespace wr745n::wireless
