// Reading the WAN side: link status, addresses, DNS servers, connection type
// and the PPPoE account.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "frame/credentials.h"

namespace wr745n::wan {

int GetRouteWanStatus(const Credentials& credentials, bool* link_up);
int GetRouteWanIp(const Credentials& credentials, std::string* ip);
int GetRouteWanMask(const Credentials& credentials, std::string* mask);
int GetRouteWanGateway(const Credentials& credentials, std::string* gateway);
int GetRouteWanDNS(const Credentials& credentials, std::string* dns1, std::string* dns2);
int GetRouteDialMode(const Credentials& credentials, int* dial_mode);
int GetRouteAccount(const Credentials& credentials, std::string* account, std::string* password);

// The DNS field `"a,b` (opening quote kept, closing one cut) into a and b.
std::pair<std::string_view, std::string_view> SplitDnsField(std::string_view raw);
// The account field `"name",CRLF"password` into name and password.
std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw);

}  // namespace wr745n::wan
