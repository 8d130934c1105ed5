#include "wan/wan_queries.h"

#include "frame/page_query.h"
#include "text/field_values.h"
#include "wan/wan_pages.h"

namespace wr745n::wan {
namespace {

int ReadWanText(const Credentials& credentials, const FieldRequest& field, std::string* out) {
    return QueryArrayFields(credentials, kStatusPage, kWanMarker, std::array{field},
                            [&](const auto& raw) { out->assign(raw[0]); });
}

}  // namespace

std::pair<std::string_view, std::string_view> SplitDnsField(std::string_view raw) {
    const long long comma = FirstComma(raw);
    return {ClampedSubstr(raw, 1, comma - 1), ClampedTail(raw, comma + 1)};
}

std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw) {
    const long long comma = FirstComma(raw);
    return {ClampedSubstr(raw, 1, comma - 2), ClampedTail(raw, comma + 4)};
}

int GetRouteWanStatus(const Credentials& credentials, bool* link_up) {
    return QueryArrayFields(credentials, kStatusPage, kWanMarker, std::array{kLinkStatus},
                            [&](const auto& raw) { *link_up = ReadFlag(raw[0]); });
}

int GetRouteWanIp(const Credentials& credentials, std::string* ip) {
    return ReadWanText(credentials, kIp, ip);
}

int GetRouteWanMask(const Credentials& credentials, std::string* mask) {
    return ReadWanText(credentials, kMask, mask);
}

int GetRouteWanGateway(const Credentials& credentials, std::string* gateway) {
    return ReadWanText(credentials, kGateway, gateway);
}

int GetRouteWanDNS(const Credentials& credentials, std::string* dns1, std::string* dns2) {
    return QueryArrayFields(credentials, kStatusPage, kWanMarker, std::array{kDns},
                            [&](const auto& raw) {
                                const auto [first, second] = SplitDnsField(raw[0]);
                                dns1->assign(first);
                                dns2->assign(second);
                            });
}

int GetRouteDialMode(const Credentials& credentials, int* dial_mode) {
    return QueryArrayFields(credentials, kStatusPage, kWanMarker, std::array{kDialMode},
                            [&](const auto& raw) { *dial_mode = ReadDecimal(raw[0]); });
}

int GetRouteAccount(const Credentials& credentials, std::string* account, std::string* password) {
    return QueryArrayFields(credentials, kPppoePage, kPppoeMarker, std::array{kAccount},
                            [&](const auto& raw) {
                                const auto [name, secret] = SplitAccountField(raw[0]);
                                account->assign(name);
                                password->assign(secret);
                            });
}

}  // namespace wr745n::wan
