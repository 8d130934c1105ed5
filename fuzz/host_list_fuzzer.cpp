// The host-list walk on any pair of pages (the client list, a NUL byte, the
// station list): the records must be those of the walk written out step by
// step, each address searched for on its own in the station page, appended
// behind what the list held; a list of more than 65,536 records appends
// nothing. The one-pass address search is also checked on its own, with
// every piece of the list page between commas as a needle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "clients/host_list.h"
#include "support/fuzz_check.h"
#include "text/substring_set.h"
#include "zolvex/wr745n.h"

namespace {

constexpr std::string_view kListMarker = "varDHCPDynList=newArray";
constexpr std::string_view kEndMarker = "varDHCPDynPara=newArray";
constexpr char kWireless[] = "\xCE\xDE\xCF\xDF";
constexpr char kUnknown[] = "\xCE\xB4\xD6\xAA";
constexpr size_t kMaxRecords = 65536;

// After the first double quote, without the last character.
std::string Cleaned(std::string_view value) {
    const size_t quote = value.find('"');
    const size_t from = quote == std::string_view::npos ? 0 : quote + 1;
    if (value.size() < from + 1) return {};
    return std::string(value.substr(from, value.size() - from - 1));
}

std::vector<HostInfo> StepByStepWalk(std::string_view list, std::string_view stations) {
    std::vector<HostInfo> hosts;
    const size_t list_at = list.find(kListMarker);
    const size_t end_at = list.find(kEndMarker);
    // The comma that ends the last complete entry of four values.
    size_t last_entry_end = std::string_view::npos;
    if (end_at != std::string_view::npos && end_at > list_at) {
        int count = 0;
        for (size_t i = list_at; i < end_at; ++i) {
            if (list[i] == ',' && ++count % 4 == 0) last_entry_end = i;
        }
    }
    const size_t body_at = list_at + kListMarker.size() + 1;
    if (last_entry_end == std::string_view::npos || last_entry_end < body_at) return hosts;

    HostInfo record;
    int count = 0;
    size_t value_at = body_at;
    for (size_t i = body_at; i <= last_entry_end; ++i) {
        if (list[i] != ',') continue;
        const std::string_view value = list.substr(value_at, i - value_at);
        value_at = i + 1;
        switch (++count % 4) {
            case 1:
                record.strName = Cleaned(value);
                break;
            case 2:
                record.strMac = Cleaned(value);
                record.strType =
                    stations.find(record.strMac) != std::string_view::npos ? kWireless : kUnknown;
                break;
            case 3:
                record.strIp = Cleaned(value);
                break;
            default:
                hosts.push_back(record);
                record = HostInfo{};
        }
    }
    return hosts;
}

bool Same(const HostInfo& a, const HostInfo& b) {
    return a.strIp == b.strIp && a.strMac == b.strMac && a.strName == b.strName &&
           a.strType == b.strType;
}

// The pieces of `text` between commas, each searched for on its own.
void CheckOnePassSearch(std::string_view text, std::string_view stations) {
    std::vector<std::string_view> needles;
    for (size_t from = 0;;) {
        const size_t comma = text.find(',', from);
        needles.push_back(
            text.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    const std::vector<bool> found = wr745n::ContainsEach(stations, needles);
    FUZZ_CHECK(found.size() == needles.size());
    for (size_t i = 0; i < needles.size(); ++i) {
        FUZZ_CHECK(found[i] == (stations.find(needles[i]) != std::string_view::npos));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(wr745n::fuzz::AsText(data, size));
    const size_t separator = input.find('\0');
    const std::string list = input.substr(0, separator);
    const std::string stations =
        separator == std::string::npos ? std::string() : input.substr(separator + 1);
    CheckOnePassSearch(list, stations);

    const HostInfo held{"10.0.0.9", "held-mac", "held", kUnknown};
    std::vector<HostInfo> hosts{held};
    const bool found = wr745n::clients::AppendHostRecords(list, stations, &hosts);
    const bool has_marker = list.find(kListMarker) != std::string::npos;
    const std::vector<HostInfo> expected =
        has_marker ? StepByStepWalk(list, stations) : std::vector<HostInfo>{};
    FUZZ_CHECK(found == (has_marker && expected.size() <= kMaxRecords));
    FUZZ_CHECK(!hosts.empty() && Same(hosts.front(), held));
    if (!found) {
        FUZZ_CHECK(hosts.size() == 1);
        return 0;
    }
    FUZZ_CHECK(hosts.size() == expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) FUZZ_CHECK(Same(hosts[i + 1], expected[i]));
    return 0;
}
