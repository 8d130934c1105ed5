#include "clients/host_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/vocabulary.h"
#include "frame/request_frame.h"
#include "text/field_values.h"
#include "text/substring_set.h"

namespace wr745n::clients {
namespace {

constexpr char kListPage[] = "/userRpm/AssignedIpAddrListRpm.htm";
constexpr char kStationPage[] = "/userRpm/WlanStationRpm.htm";
constexpr std::string_view kListMarker = "varDHCPDynList=newArray";
constexpr std::string_view kListEndMarker = "varDHCPDynPara=newArray";
constexpr size_t kValuesPerClient = 4;  // name, hardware address, IP address, lease

// A value without what stands before its opening quote, and without its
// last character (the closing quote).
std::string_view CleanValue(std::string_view value) {
    const size_t quote = value.find('"');
    const long long from = quote == std::string_view::npos ? 0 : static_cast<long long>(quote) + 1;
    return ClampedSubstr(value, from, static_cast<long long>(value.size()) - from - 1);
}

// The client entries: from past the declaration and its parenthesis through
// the comma that ends the last complete entry. Commas are counted between
// the two declarations only, quoted or not.
std::string_view ClientListBody(std::string_view page, size_t list_at) {
    const size_t end_at = page.find(kListEndMarker);
    if (end_at == std::string_view::npos || end_at <= list_at) return {};
    size_t count = 0;
    long long last_entry_end = -1;
    const char* const begin = page.data();
    const char* p = begin + list_at;
    const char* const end = begin + end_at;
    while ((p = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)))) !=
           nullptr) {
        if (++count % kValuesPerClient == 0) last_entry_end = p - begin;
        ++p;
    }
    if (last_entry_end < 0) return {};
    const long long body_at =
        static_cast<long long>(list_at) + static_cast<long long>(kListMarker.size()) + 1;
    return ClampedSubstr(page, body_at, last_entry_end - body_at + 1);
}

}  // namespace

bool AppendHostRecords(std::string_view list_page, std::string_view station_page,
                       std::vector<HostInfo>* hosts) {
    const size_t list_at = list_page.find(kListMarker);
    if (list_at == std::string_view::npos) return false;
    const std::string_view body = ClientListBody(list_page, list_at);
    // Counted before anything is built, so that a page of commas costs no
    // memory beyond its own.
    const size_t record_count =
        static_cast<size_t>(std::count(body.begin(), body.end(), ',')) / kValuesPerClient;
    if (record_count > kMaxHostRecords) return false;

    // The values of every entry first, then all hardware addresses are
    // looked up in the station page in one pass over it.
    struct Entry {
        std::string_view name;
        std::string_view mac;
        std::string_view ip;
    };
    std::vector<Entry> entries;
    entries.reserve(record_count);
    Entry entry;
    size_t count = 0;
    size_t value_at = 0;
    for (size_t comma = body.find(','); comma != std::string_view::npos;
         value_at = comma + 1, comma = body.find(',', value_at)) {
        const std::string_view value = body.substr(value_at, comma - value_at);
        switch (++count % kValuesPerClient) {
            case 1:
                entry.name = CleanValue(value);
                break;
            case 2:
                entry.mac = CleanValue(value);
                break;
            case 3:
                entry.ip = CleanValue(value);
                break;
            default:
                entries.push_back(entry);
                entry = Entry{};
                break;
        }
    }

    std::vector<std::string_view> macs(entries.size());
    std::transform(entries.begin(), entries.end(), macs.begin(),
                   [](const Entry& e) { return e.mac; });
    const std::vector<bool> wireless = ContainsEach(station_page, macs);

    hosts->reserve(hosts->size() + entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ConnectionKind kind =
            wireless[i] ? ConnectionKind::Wireless : ConnectionKind::Unknown;
        hosts->push_back(HostInfo{std::string(entries[i].ip), std::string(entries[i].mac),
                                  std::string(entries[i].name), std::string(LabelOf(kind))});
    }
    return true;
}

std::optional<std::vector<HostInfo>> ReadAttachedHosts(const Credentials& credentials) {
    RequestFrame frame(credentials);
    // Both pages are fetched before either is looked at. No text of theirs
    // is wanted with its spaces, so each body goes as soon as its text is
    // made: two large pages then hold no more than their texts and one body.
    PageText list_page = frame.FetchPage(kListPage);
    list_page.DiscardBody();
    PageText station_page = frame.FetchPage(kStationPage);
    station_page.DiscardBody();
    std::vector<HostInfo> hosts;
    if (!AppendHostRecords(list_page.text(), station_page.text(), &hosts)) return std::nullopt;
    return hosts;
}

}  // namespace wr745n::clients
