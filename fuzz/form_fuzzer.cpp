// Form building with any values (texts split at NUL bytes: network name,
// key, IP address, mask, gateway, two DNS servers, PPPoE account and
// password, then the bytes that pick channel, mode and on/off). Read back as
// the router reads a query string, every inserted value comes back exactly,
// in its own field, and every other field is as the form has it without
// the values.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/form_encoding.h"
#include "query_string.h"
#include "support/fuzz_check.h"
#include "wan/wan_forms.h"
#include "wireless/network_form.h"
#include "wireless/security_form.h"

namespace {

using wr745n::testing::ParsedRequest;
using wr745n::testing::ParseRequest;
using wr745n::testing::PercentDecode;

using Inserted = std::vector<std::pair<std::string_view, std::string_view>>;

bool EncodedCharactersOnly(std::string_view encoded) {
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) continue;
        if (c != '%' || i + 2 >= encoded.size()) return false;
        for (const char digit : encoded.substr(i + 1, 2)) {
            if (!((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'))) return false;
        }
        i += 2;
    }
    return true;
}

// `form` must have the fields of `blank` (the same form built with empty
// values), in the same order, each named field decoding to its value and
// every other field unchanged.
void CheckForm(const std::string& form, const std::string& blank, const Inserted& inserted) {
    const ParsedRequest parsed = ParseRequest(form);
    const ParsedRequest expected = ParseRequest(blank);
    FUZZ_CHECK(parsed.path == expected.path);
    FUZZ_CHECK(parsed.fields.size() == expected.fields.size());
    for (size_t i = 0; i < parsed.fields.size(); ++i) {
        const auto& field = parsed.fields[i];
        FUZZ_CHECK(field.name == expected.fields[i].name);
        std::optional<std::string_view> value;
        for (const auto& [name, text] : inserted) {
            if (name == field.name) {
                FUZZ_CHECK(!value);  // one field per value
                value = text;
            }
        }
        if (!value) {
            FUZZ_CHECK(field.raw_value == expected.fields[i].raw_value);
            continue;
        }
        FUZZ_CHECK(EncodedCharactersOnly(field.raw_value));
        FUZZ_CHECK(PercentDecode(field.raw_value) == std::string(*value));
    }
    for (const auto& [name, text] : inserted) {
        size_t found = 0;
        for (const auto& field : parsed.fields) found += field.name == name ? 1 : 0;
        FUZZ_CHECK(found == 1);
    }
}

struct Numbers {
    int channel = 0;
    int mode = 0;
    bool enabled = false;
};

Numbers ReadNumbers(std::string_view bytes) {
    unsigned char raw[6] = {};
    for (size_t i = 0; i < bytes.size() && i < sizeof raw; ++i) {
        raw[i] = static_cast<unsigned char>(bytes[i]);
    }
    Numbers numbers;
    std::memcpy(&numbers.channel, raw, sizeof numbers.channel);
    numbers.mode = static_cast<signed char>(raw[4]) % 7;  // -6..6: the five modes and others
    numbers.enabled = (raw[5] & 1) != 0;
    return numbers;
}

void CheckSecurityForm(int number, std::string_view key) {
    const std::optional<wr745n::SecurityMode> mode = wr745n::SecurityModeNumbered(number);
    FUZZ_CHECK(mode.has_value() == (number >= 0 && number <= 4));
    if (!mode) return;
    const std::string form = wr745n::wireless::BuildSecurityForm(*mode, key);
    const std::string blank = wr745n::wireless::BuildSecurityForm(*mode, "");
    if (number == 0) {
        FUZZ_CHECK(form == blank);  // no security carries no key
    } else {
        CheckForm(form, blank, {{number == 1 ? "key1" : "pskSecret", key}});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = wr745n::fuzz::AsText(data, size);
    std::vector<std::string_view> parts = wr745n::fuzz::SplitAtNul(input);
    parts.resize(10);
    const std::string_view ssid = parts[0], key = parts[1], account = parts[7], password = parts[8];
    const Numbers numbers = ReadNumbers(parts[9]);

    const std::optional<std::string> encoded_input = PercentDecode(wr745n::EncodeFormValue(input));
    FUZZ_CHECK(encoded_input && *encoded_input == input);

    const std::string network =
        wr745n::wireless::BuildNetworkForm(ssid, numbers.channel, numbers.enabled);
    const std::string channel = std::to_string(numbers.channel);
    CheckForm(network, wr745n::wireless::BuildNetworkForm("", 0, numbers.enabled),
              {{"ssid1", ssid}, {"channel", channel}});
    // Only the "ap" field tells the router to keep the radio on.
    const ParsedRequest parsed_network = ParseRequest(network);
    bool has_ap = false;
    for (const auto& field : parsed_network.fields) has_ap = has_ap || field.name == "ap";
    FUZZ_CHECK(has_ap == numbers.enabled);

    CheckSecurityForm(numbers.mode, key);

    const wr745n::wan::StaticAddressing addressing{parts[2], parts[3], parts[4], parts[5],
                                                   parts[6]};
    CheckForm(wr745n::wan::BuildStaticIpForm(addressing), wr745n::wan::BuildStaticIpForm({}),
              {{"ip", addressing.ip},
               {"mask", addressing.mask},
               {"gateway", addressing.gateway},
               {"dnsserver", addressing.dns1},
               {"dnsserver2", addressing.dns2}});

    CheckForm(wr745n::wan::BuildPppoeForm(account, password), wr745n::wan::BuildPppoeForm("", ""),
              {{"acc", account}, {"psw", password}});
    return 0;
}
