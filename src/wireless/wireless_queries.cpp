#include "wireless/wireless_queries.h"

#include "frame/page_query.h"
#include "text/field_values.h"
#include "wireless/wireless_pages.h"

namespace wr745n::wireless {
namespace {

constexpr int kTypeWep = 1;
constexpr int kTypePreSharedKey = 3;

}  // namespace

std::optional<int> DecideEncryptionMode(std::string_view security_switch,
                                        std::string_view security_type,
                                        std::string_view psk_options) {
    if (ReadDecimal(security_switch) == 0) return 0;
    const int type = ReadDecimal(security_type);
    if (type == kTypeWep) return 1;
    if (type != kTypePreSharedKey) return std::nullopt;
    // A later code wins over an earlier one.
    std::optional<int> mode;
    if (psk_options.find("331") != std::string_view::npos) mode = 2;
    if (psk_options.find("332") != std::string_view::npos) mode = 3;
    if (psk_options.find("333") != std::string_view::npos) mode = 4;
    return mode;
}

std::optional<bool> IsWifiEnable(const Credentials& credentials) {
    return QueryArrayField(credentials, kNetworkPage, kWirelessMarker, kEnabled, ReadFlag);
}

std::optional<std::string> GetWifiSSID(const Credentials& credentials) {
    return QueryTextField(credentials, kNetworkPage, kWirelessMarker, kSsid);
}

std::optional<int> GetWifiChannel(const Credentials& credentials) {
    return QueryArrayField(credentials, kNetworkPage, kWirelessMarker, kChannel, ReadDecimal);
}

std::optional<EncryptionReading> GetWifiEncry(const Credentials& credentials) {
    return QueryArrayFields(
        credentials, kSecurityPage, kWirelessMarker,
        std::array{kSecuritySwitch, kSecurityType, kPskOptions}, [](const auto& raw) {
            return EncryptionReading{DecideEncryptionMode(raw[0], raw[1], raw[2])};
        });
}

std::optional<std::string> GetWifiPasswd(const Credentials& credentials) {
    return QueryTextField(credentials, kSecurityPage, kWirelessMarker, kPassphrase);
}

}  // namespace wr745n::wireless
