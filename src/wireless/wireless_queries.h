// Reading the wireless network (on/off, name, channel) and its security
// (mode, key or passphrase). Each query gives nullopt when its page cannot
// be read or lacks the wireless array.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/vocabulary.h"
#include "frame/credentials.h"

namespace wr745n::wireless {

// What a readable security page says about the security mode: `mode` is
// empty when the page names no mode the vocabulary knows.
struct SecurityReading {
    std::optional<SecurityMode> mode;
};

std::optional<bool> IsRadioOn(const Credentials& credentials);
// The name and the passphrase come as the router holds them, spaces
// included, so that a change that sends them back keeps them.
std::optional<std::string> ReadNetworkName(const Credentials& credentials);
std::optional<int> ReadChannel(const Credentials& credentials);
std::optional<SecurityReading> ReadSecurityMode(const Credentials& credentials);
std::optional<std::string> ReadPassphrase(const Credentials& credentials);

// The security mode from the security array's switch, type and PSK option
// fields; nullopt when the page names no mode the vocabulary knows.
std::optional<SecurityMode> DecideSecurityMode(std::string_view security_switch,
                                               std::string_view security_type,
                                               std::string_view psk_options);

}  // namespace wr745n::wireless
