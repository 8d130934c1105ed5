/*
 * Each query names a page, the marker of an array in it and the field wanted, and leaves fetching
 * and cutting to the helpers of frame/page_query.h; where the result is not plain text, a
 * converter shapes the raw field. The status page answers everything but the account, which has a
 * page and marker of its own. Nothing is kept here between calls.
 */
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

// In `"bob",CRLF"pw` the comma is at 5: three characters from index 1 leave out the closing quote,
// and 5 + 4 = 9 steps over comma, CR, LF and opening quote.
std::pair<std::string_view, std::string_view> SplitAccountField(std::string_view raw) {
    const long long comma = FirstComma(raw);
    return {ClampedSubstr(raw, 1, comma - 2), ClampedTail(raw, comma + 4)};
}

std::optional<bool> IsLinkUp(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kLinkStatus, ReadFlag);
}

std::optional<std::string> ReadWanIp(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kIp);
}

std::optional<std::string> ReadWanMask(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kMask);
}

std::optional<std::string> ReadGateway(const Credentials& credentials) {
    return QueryTextField(credentials, kStatusPage, kWanMarker, kGateway);
}

std::optional<DnsServers> ReadDnsServers(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kDns, [](std::string_view raw) {
        const auto [first, second] = SplitDnsField(raw);
        return DnsServers{std::string(first), std::string(second)};
    });
}

std::optional<int> ReadReportedDialMode(const Credentials& credentials) {
    return QueryArrayField(credentials, kStatusPage, kWanMarker, kDialMode, ReadDecimal);
}

std::optional<PppoeAccount> ReadPppoeAccount(const Credentials& credentials) {
    return QueryPageFields(
        credentials, kPppoePage, kPppoeMarker, std::array{kAccount},
        [](const PageText& page, const auto& raw) {
            const auto [name, password] = SplitAccountField(raw[0]);
            // ChangeConnectionType sends this account back, so lost spaces would change it on the
            // router.
            return PppoeAccount{page.WithSpaces(name), page.WithSpaces(password)};
        });
}

}  // namespace wr745n::wan
