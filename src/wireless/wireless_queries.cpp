/*
 * The network page gives the radio flag, name and channel, the security page the mode and
 * passphrase; both hold their values in an array under the same marker. The mode alone takes three
 * fields, which DecideSecurityMode weighs without any access to the router.
 */
#include "wireless/wireless_queries.h"

#include "frame/page_query.h"
#include "text/field_values.h"
#include "wireless/wireless_pages.h"

namespace wr745n::wireless {
namespace {

// The security page's own numbers for its types.
constexpr int kTypeWep = 1;
constexpr int kTypePreSharedKey = 3;

}  // namespace

std::optional<SecurityMode> DecideSecurityMode(std::string_view security_switch,
                                               std::string_view security_type,
                                               std::string_view psk_options) {
    // The switch outranks the type: at 0 the answer is None even if the type field still says 1 or
    // 3.
    if (ReadDecimal(security_switch) == 0) return SecurityMode::None;
    const int type = ReadDecimal(security_type);
    if (type == kTypeWep) return SecurityMode::Wep;
    if (type != kTypePreSharedKey) return std::nullopt;
    // A later code wins over an earlier one.
    std::optional<SecurityMode> mode;
    // The codes are looked for anywhere in the text, so a field holding 331 and 332 ends as Psk2.
    // With none of the three, `mode` stays empty.
    if (psk_options.find("331") != std::string_view::npos) mode = SecurityMode::Psk1;
    if (psk_options.find("332") != std::string_view::npos) mode = SecurityMode::Psk2;
    if (psk_options.find("333") != std::string_view::npos) mode = SecurityMode::Psk3;
    return mode;
}

std::optional<bool> IsRadioOn(const Credentials& credentials) {
    return QueryArrayField(credentials, kNetworkPage, kWirelessMarker, kEnabled, ReadFlag);
}

std::optional<std::string> ReadNetworkName(const Credentials& credentials) {
    return QueryTextWithSpaces(credentials, kNetworkPage, kWirelessMarker, kSsid);
}

std::optional<int> ReadChannel(const Credentials& credentials) {
    return QueryArrayField(credentials, kNetworkPage, kWirelessMarker, kChannel, ReadDecimal);
}

std::optional<SecurityReading> ReadSecurityMode(const Credentials& credentials) {
    return QueryArrayFields(credentials, kSecurityPage, kWirelessMarker,
                            std::array{kSecuritySwitch, kSecurityType, kPskOptions},
                            [](const auto& raw) {
                                // `raw` follows the order of the array above. An undecided mode
                                // still gives a SecurityReading, which keeps "unknown mode" apart
                                // from "page not read".
                                return SecurityReading{DecideSecurityMode(raw[0], raw[1], raw[2])};
                            });
}

std::optional<std::string> ReadPassphrase(const Credentials& credentials) {
    return QueryTextWithSpaces(credentials, kSecurityPage, kWirelessMarker, kPassphrase);
}

}  // namespace wr745n::wireless
