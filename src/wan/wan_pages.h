#pragma once

#include "scan/array_scan.h"

namespace wr745n::wan {

// The WAN array of the status page (frame/router_paths.h).
inline constexpr char kWanMarker[] = "varwanPara=newArray";
inline constexpr char kPppoePage[] = "/userRpm/PPPoECfgRpm.htm";
inline constexpr char kPppoeMarker[] = "varpppoeInf=newArray";

// WAN array of the status page.
inline constexpr FieldRequest kIp = QuotedValueOnItsOwnLine(1);
inline constexpr FieldRequest kDialMode = WholeElement(2);
inline constexpr FieldRequest kMask = QuotedValueOnItsOwnLine(3);
inline constexpr FieldRequest kGateway = QuotedValueOnItsOwnLine(6);
// One quoted element holding both servers; its inner comma is comma 11.
inline constexpr FieldRequest kDns = QuotedPairOnTheSameLine(10);
inline constexpr FieldRequest kLinkStatus = WholeElement(19);
// PPPoE page: two quoted elements, account name and password, each on its
// own line.
inline constexpr FieldRequest kAccount = TwoQuotedLines(6);

}  // namespace wr745n::wan
