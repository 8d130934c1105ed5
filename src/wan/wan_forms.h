// The router's three WAN settings forms, as request paths.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::wan {

// Dynamic IP. The host name the router's own form submits is "TL-WR703N".
inline constexpr char kDynamicIpForm[] =
    "/userRpm/WanDynamicIpCfgRpm.htm?wan=0&wantype=0&mtu=1500&hostName=TL-WR703N"
    "&Save=%B1%A3+%B4%E6";

struct StaticAddressing {
    std::string_view ip;
    std::string_view mask;
    std::string_view gateway;
    std::string_view dns1;
    std::string_view dns2;
};

std::string BuildStaticIpForm(const StaticAddressing& addressing);
// PPPoE account and password; also switches the connection type to PPPoE.
std::string BuildPppoeForm(std::string_view account, std::string_view password);

}  // namespace wr745n::wan
