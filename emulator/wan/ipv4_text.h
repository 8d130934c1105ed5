// Dotted IPv4 addresses as the WAN forms carry them.
#pragma once

#include <string_view>

namespace wr745n::emulator {

// Four decimal numbers 0..255 separated by dots, nothing else.
bool IsDottedIpv4(std::string_view text);

}  // namespace wr745n::emulator
