// Reading the wireless network (on/off, name, channel) and its security
// (encryption mode, key or passphrase).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wireless {

int IsWifiEnable(const Credentials& credentials, bool* enabled);
int GetWifiSSID(const Credentials& credentials, std::string* ssid);
int GetWifiChannel(const Credentials& credentials, int* channel);
int GetWifiEncry(const Credentials& credentials, int* mode);
int GetWifiPasswd(const Credentials& credentials, std::string* passphrase);

// The encryption mode (0 none, 1 WEP, 2..4 pre-shared key options 1..3)
// from the security array's switch, type and PSK option fields; nullopt
// when the page names no mode this numbering knows.
std::optional<int> DecideEncryptionMode(std::string_view security_switch,
                                        std::string_view security_type,
                                        std::string_view psk_options);

}  // namespace wr745n::wireless
