// Reading the wireless network (on/off, name, channel) and its security
// (encryption mode, key or passphrase). Each query gives nullopt when its
// page cannot be read or lacks the wireless array.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wireless {

// What a readable security page says about the encryption mode: `mode` is
// empty when the page names no mode this numbering knows.
struct EncryptionReading {
    std::optional<int> mode;
};

std::optional<bool> IsWifiEnable(const Credentials& credentials);
std::optional<std::string> GetWifiSSID(const Credentials& credentials);
std::optional<int> GetWifiChannel(const Credentials& credentials);
std::optional<EncryptionReading> GetWifiEncry(const Credentials& credentials);
std::optional<std::string> GetWifiPasswd(const Credentials& credentials);

// The encryption mode (0 none, 1 WEP, 2..4 pre-shared key options 1..3)
// from the security array's switch, type and PSK option fields; nullopt
// when the page names no mode this numbering knows.
std::optional<int> DecideEncryptionMode(std::string_view security_switch,
                                        std::string_view security_type,
                                        std::string_view psk_options);

}  // namespace wr745n::wireless
