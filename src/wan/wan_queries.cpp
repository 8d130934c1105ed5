#include "wan/wan_queries.h"

#include "frame/page_query.h"
#include "frame/router_paths.h"
#include "text/field_values.h"
#include "wan/wan_pages.h"

namespace wr745n::wan {

std::pair<std::string_view, std::string_view> SplitDnsField(std::string_view raw) {
    const long long comma = FirstComma(raw);
    return {ClampedSubstr(raw, 1, comma - 1), ClampedTail(raw, comma + 1)};
}

std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw) {
    const long long comma = FirstComma(raw);
    return {ClampedSubstr(raw, 1, comma - 2), ClampedTail(raw, comma + 4)};
}

std::optional<bool> GetRouteWanStatus(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kLinkStatus, ReadFlag);
}

std::optional<std::string> GetRouteWanIp(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kIp);
}

std::optional<std::string> GetRouteWanMask(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kMask);
}

std::optional<std::string> GetRouteWanGateway(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kGateway);
}

std::optional<DnsServers> GetRouteWanDNS(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kDns, [](std::string_view raw) {
        const auto [first, second] = SplitDnsField(raw);
        return DnsServers{std::string(first), std::string(second)};
    });
}

std::optional<int> GetRouteDialMode(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kDialMode, ReadDecimal);
}

std::optional<PppoeAccount> GetRouteAccount(const Credentials& credentials) {
    return QueryArrayField(credentials, kPppoePage, kPppoeMarker, kAccount,
                           [](std::string_view raw) {
                               const auto [name, password] = SplitAccountField(raw);
                               return PppoeAccount{std::string(name), std::string(password)};
                           });
}

}  // namespace wr745n::wan
