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

int IsWifiEnable(const Credentials& credentials, bool* enabled) {
    return QueryArrayFields(credentials, kNetworkPage, kWirelessMarker, std::array{kEnabled},
                            [&](const auto& raw) { *enabled = ReadFlag(raw[0]); });
}

int GetWifiSSID(const Credentials& credentials, std::string* ssid) {
    return QueryArrayFields(credentials, kNetworkPage, kWirelessMarker, std::array{kSsid},
                            [&](const auto& raw) { ssid->assign(raw[0]); });
}

int GetWifiChannel(const Credentials& credentials, int* channel) {
    return QueryArrayFields(credentials, kNetworkPage, kWirelessMarker, std::array{kChannel},
                            [&](const auto& raw) { *channel = ReadDecimal(raw[0]); });
}

int GetWifiEncry(const Credentials& credentials, int* mode) {
    return QueryArrayFields(
        credentials, kSecurityPage, kWirelessMarker,
        std::array{kSecuritySwitch, kSecurityType, kPskOptions}, [&](const auto& raw) {
            if (const auto decided = DecideEncryptionMode(raw[0], raw[1], raw[2])) {
                *mode = *decided;
            }
        });
}

int GetWifiPasswd(const Credentials& credentials, std::string* passphrase) {
    return QueryArrayFields(credentials, kSecurityPage, kWirelessMarker, std::array{kPassphrase},
                            [&](const auto& raw) { passphrase->assign(raw[0]); });
}

}  // namespace wr745n::wireless
