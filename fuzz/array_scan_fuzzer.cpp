// Comma scanning with every query's field layout and post-processing, on any
// page text. Each cut must match the scan written out step by step, lie
// inside the text, and agree between the one-pass and the one-field scan;
// each post-processing must read its raw text as documented.
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_pages.h"
#include "scan/array_scan.h"
#include "support/fuzz_check.h"
#include "text/field_values.h"
#include "wan/wan_pages.h"
#include "wan/wan_queries.h"
#include "wireless/wireless_pages.h"
#include "wireless/wireless_queries.h"

namespace {

using wr745n::FieldRequest;
using wr745n::fuzz::Within;

enum class Reading { Text, Decimal, Flag, DnsPair, AccountPair, EncryptionMode };

struct Query {
    std::string_view marker;
    std::vector<FieldRequest> fields;
    Reading reading;
};

const Query kQueries[] = {
    {wr745n::device::kStatusMarker, {wr745n::device::kFirmware}, Reading::Text},
    {wr745n::device::kStatusMarker, {wr745n::device::kHardware}, Reading::Text},
    {wr745n::wireless::kWirelessMarker, {wr745n::wireless::kSsid}, Reading::Text},
    {wr745n::wireless::kWirelessMarker, {wr745n::wireless::kEnabled}, Reading::Flag},
    {wr745n::wireless::kWirelessMarker, {wr745n::wireless::kChannel}, Reading::Decimal},
    {wr745n::wireless::kWirelessMarker,
     {wr745n::wireless::kSecuritySwitch, wr745n::wireless::kSecurityType,
      wr745n::wireless::kPskOptions},
     Reading::EncryptionMode},
    {wr745n::wireless::kWirelessMarker, {wr745n::wireless::kPassphrase}, Reading::Text},
    {wr745n::wan::kWanMarker, {wr745n::wan::kIp}, Reading::Text},
    {wr745n::wan::kWanMarker, {wr745n::wan::kMask}, Reading::Text},
    {wr745n::wan::kWanMarker, {wr745n::wan::kGateway}, Reading::Text},
    {wr745n::wan::kWanMarker, {wr745n::wan::kDialMode}, Reading::Decimal},
    {wr745n::wan::kWanMarker, {wr745n::wan::kLinkStatus}, Reading::Flag},
    {wr745n::wan::kWanMarker, {wr745n::wan::kDns}, Reading::DnsPair},
    {wr745n::wan::kPppoeMarker, {wr745n::wan::kAccount}, Reading::AccountPair},
    // No query asks for these; they hold the cut to the text all the same.
    {wr745n::wan::kWanMarker,
     {{-1, 0, 0, 0},
      {62, 63, -5, -100},
      {63, 64, 1, 1},
      {3, 3, 1, 1},
      {199, 200, 1, 1},
      {0, 100, INT_MAX, INT_MIN},
      {5, 2, 1, 1},
      {0, 1, INT_MIN, INT_MAX}},
     Reading::Text},
};

// The scan exactly as documented: walk from the marker to the end of the
// text, note the positions of the start and end commas (0 when never
// reached), cut start + lead for end - start - trail characters, clamped.
std::optional<std::string_view> StepByStepScan(std::string_view text, std::string_view marker,
                                               const FieldRequest& field) {
    if (text.empty()) return std::nullopt;
    const size_t marker_at = text.find(marker);
    if (marker_at == std::string_view::npos) return std::nullopt;
    long long start_position = 0;
    long long end_position = 0;
    int index = -1;
    for (size_t i = marker_at; i < text.size(); ++i) {
        if (text[i] != ',') continue;
        ++index;
        if (index == field.start_comma) {
            start_position = static_cast<long long>(i);
        } else if (index == field.end_comma) {
            end_position = static_cast<long long>(i);
        }
    }
    const long long start = start_position + field.lead;
    const long long count = end_position - start_position - field.trail;
    const auto size = static_cast<long long>(text.size());
    if (count <= 0 || start < 0 || start >= size) return std::string_view();
    return text.substr(static_cast<size_t>(start),
                       static_cast<size_t>(count < size - start ? count : size - start));
}

int32_t GlibcAtoi(std::string_view raw) {
    const std::string terminated(raw);
    return static_cast<int32_t>(std::strtol(terminated.c_str(), nullptr, 10));
}

void CheckDnsSplit(std::string_view raw) {
    const auto [first, second] = wr745n::wan::SplitDnsField(raw);
    FUZZ_CHECK(Within(first, raw) && Within(second, raw));
    // The router writes `"a,b"` and the cut drops the closing quote: any
    // first server without a comma and any second server come back whole.
    std::string first_server;
    for (const char c : raw) {
        if (c != ',') first_server += c;
    }
    const std::string field = "\"" + first_server + "," + std::string(raw);
    const auto [dns1, dns2] = wr745n::wan::SplitDnsField(field);
    FUZZ_CHECK(dns1 == first_server && dns2 == raw);
}

void CheckAccountSplit(std::string_view raw) {
    const auto [name, password] = wr745n::wan::SplitAccountField(raw);
    FUZZ_CHECK(Within(name, raw) && Within(password, raw));
    // `"name",CRLF"password`: a name without a comma and any password come
    // back whole.
    std::string account;
    for (const char c : raw) {
        if (c != ',') account += c;
    }
    const std::string field = "\"" + account + "\",\r\n\"" + std::string(raw);
    const auto [read_name, read_password] = wr745n::wan::SplitAccountField(field);
    FUZZ_CHECK(read_name == account && read_password == raw);
}

void CheckReading(const Query& query, std::span<const std::string_view> raw) {
    switch (query.reading) {
        case Reading::Text:
            break;
        case Reading::Decimal:
            FUZZ_CHECK(wr745n::ReadDecimal(raw[0]) == GlibcAtoi(raw[0]));
            break;
        case Reading::Flag:
            FUZZ_CHECK(wr745n::ReadFlag(raw[0]) == (GlibcAtoi(raw[0]) == 1));
            break;
        case Reading::DnsPair:
            CheckDnsSplit(raw[0]);
            break;
        case Reading::AccountPair:
            CheckAccountSplit(raw[0]);
            break;
        case Reading::EncryptionMode: {
            const std::optional<wr745n::SecurityMode> mode =
                wr745n::wireless::DecideSecurityMode(raw[0], raw[1], raw[2]);
            FUZZ_CHECK(!mode || (wr745n::NumberOf(*mode) >= 0 && wr745n::NumberOf(*mode) <= 4));
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(wr745n::fuzz::AsText(data, size));
    for (const Query& query : kQueries) {
        std::vector<std::string_view> raw(query.fields.size());
        const bool found = wr745n::ScanArrayFields(text, query.marker, query.fields, raw);
        for (size_t i = 0; i < query.fields.size(); ++i) {
            const std::optional<std::string_view> expected =
                StepByStepScan(text, query.marker, query.fields[i]);
            const std::optional<std::string_view> single =
                wr745n::ScanArrayField(text, query.marker, query.fields[i]);
            FUZZ_CHECK(found == expected.has_value() && single.has_value() == found);
            if (!found) continue;
            FUZZ_CHECK(Within(raw[i], text));
            FUZZ_CHECK(raw[i] == *expected && *single == *expected);
        }
        if (found) CheckReading(query, raw);
    }
    return 0;
}
