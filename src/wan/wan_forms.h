// The router's three WAN settings forms, as request paths.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::wan {

struct StaticAddressing {
    std::string_view ip;
    std::string_view mask;
    std::string_view gateway;
    std::string_view dns1;
    std::string_view dns2;
};

// Dynamic IP; the form carries no value of ours.
std::string BuildDynamicIpForm();
std::string BuildStaticIpForm(const StaticAddressing& addressing);
// PPPoE account and password; also switches the connection type to PPPoE.
std::string BuildPppoeForm(std::string_view account, std::string_view password);

}  // namespace wr745n::wan
