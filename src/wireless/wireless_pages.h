#pragma once

#include "scan/array_scan.h"

namespace wr745n::wireless {

inline constexpr char kNetworkPage[] = "/userRpm/WlanNetworkRpm.htm";
inline constexpr char kSecurityPage[] = "/userRpm/WlanSecurityRpm.htm";
inline constexpr char kWirelessMarker[] = "varwlanPara=newArray";

// Network page: the name is a quoted string on its own line, the flag and
// the channel are numbers.
inline constexpr FieldRequest kSsid = QuotedValueOnItsOwnLine(2);
inline constexpr FieldRequest kEnabled = WholeElement(7);
inline constexpr FieldRequest kChannel = WholeElement(9);
// Security page: the switch and the type are numbers, the PSK options a
// text of codes, the passphrase a quoted string on its own line.
inline constexpr FieldRequest kSecuritySwitch = WholeElement(0);
inline constexpr FieldRequest kSecurityType = WholeElement(1);
inline constexpr FieldRequest kPskOptions = WholeElement(2);
inline constexpr FieldRequest kPassphrase = QuotedValueOnItsOwnLine(8);

}  // namespace wr745n::wireless
