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

std::optional<bool> IsLinkUp(const Credentials& credentials);
std::optional<std::string> ReadWanIp(const Credentials& credentials);
std::optional<std::string> ReadWanMask(const Credentials& credentials);
std::optional<std::string> ReadGateway(const Credentials& credentials);
std::optional<DnsServers> ReadDnsServers(const Credentials& credentials);
// The connection type's number as the status page holds it, in the
// router's own numbering (ConnectionTypeReportedAs tells the type), any
// other number as it is.
std::optional<int> ReadReportedDialMode(const Credentials& credentials);
// The account name and password as the router holds them, spaces included,
// so that a change that sends them back keeps them.
std::optional<PppoeAccount> ReadPppoeAccount(const Credentials& credentials);

// The DNS field `"a,b` (opening quote kept, closing one cut) into a and b.
std::pair<std::string_view, std::string_view> SplitDnsField(std::string_view raw);
// The account field `"name",CRLF"password` into name and password.
std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw);

}  // namespace wr745n::wan
