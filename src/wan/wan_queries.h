// Reading the WAN side: link status, addresses, DNS servers, connection type
// and the PPPoE account. Each query gives nullopt when its page cannot be
// read or lacks its array.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/credentials.h"

namespace wr745n::wan {

struct DnsServers {
    std::string first;
    std::string second;
};

struct PppoeAccount {
    std::string name;
    std::string password;
};

std::optional<bool> GetRouteWanStatus(const Credentials& credentials);
std::optional<std::string> GetRouteWanIp(const Credentials& credentials);
std::optional<std::string> GetRouteWanMask(const Credentials& credentials);
std::optional<std::string> GetRouteWanGateway(const Credentials& credentials);
std::optional<DnsServers> GetRouteWanDNS(const Credentials& credentials);
// The connection type in the router's own numbering (dynamic 0, static 1,
// PPPoE 2).
std::optional<int> GetRouteDialMode(const Credentials& credentials);
std::optional<PppoeAccount> GetRouteAccount(const Credentials& credentials);

// The DNS field `"a,b` (opening quote kept, closing one cut) into a and b.
std::pair<std::string_view, std::string_view> SplitDnsField(std::string_view raw);
// The account field `"name",CRLF"password` into name and password.
std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw);

}  // namespace wr745n::wan
