// Changing the wireless network: on/off, name, channel. The router's form
// carries all three together, so the values not being changed are read
// first and sent back as they are. Each change is true when the router
// answered the form with status 200.
#pragma once

#include <string>
#include <string_view>

#include "frame/credentials.h"

namespace wr745n::wireless {

bool SwitchRadio(const Credentials& credentials, bool on);
bool RenameNetwork(const Credentials& credentials, std::string_view ssid);
bool ChangeChannel(const Credentials& credentials, int channel);

// The network form request for these values, with the "on" or "off" tail.
std::string BuildNetworkForm(std::string_view ssid, int channel, bool enabled);

}  // namespace wr745n::wireless
