#pragma once

#include "scan/array_scan.h"

namespace wr745n::wan {

// The WAN array of the status page (frame/router_paths.h).
inline constexpr char kWanMarker[] = "varwanPara=newArray";
inline constexpr char kPppoePage[] = "/userRpm/PPPoECfgRpm.htm";
inline constexpr char kPppoeMarker[] = "varpppoeInf=newArray";

// WAN array of the status page.
inline constexpr FieldRequest kIp{1, 2, 4, 5};
inline constexpr FieldRequest kDialMode{2, 3, 1, 1};
inline constexpr FieldRequest kMask{3, 4, 4, 5};
inline constexpr FieldRequest kGateway{6, 7, 4, 5};
// One quoted element holding both servers; its inner comma is comma 11.
inline constexpr FieldRequest kDns{10, 12, 1, 2};
inline constexpr FieldRequest kLinkStatus{19, 20, 1, 1};
// PPPoE page: two quoted elements, account name and password, each on its
// own line.
inline constexpr FieldRequest kAccount{6, 8, 3, 4};

}  // namespace wr745n::wan
