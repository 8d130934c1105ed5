// Changing the wireless network: on/off, name, channel. The router's form
// carries all three together, so the values not being changed are read
// first and sent back as they are.
#pragma once

#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wireless {

int SetWifiEnable(const Credentials& credentials, bool enable);
int SetWifiSSID(const Credentials& credentials, std::string_view ssid);
int SetWifiChannel(const Credentials& credentials, int channel);

// The network form request for these values, with the "on" or "off" tail.
std::string BuildNetworkForm(std::string_view ssid, int channel, bool enabled);

}  // namespace wr745n::wireless
