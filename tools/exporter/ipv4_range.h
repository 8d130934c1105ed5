// IPv4 address ranges in CIDR notation ("10.20.0.0/16"), for credentials
// that hold for a whole network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wr745n::exporter {

// Four decimal numbers 0-255 without leading zeros, the only numeric form
// the module takes.
std::optional<uint32_t> ParseDottedIpv4(std::string_view text);

struct Ipv4Range {
    uint32_t network = 0;
    int prefix = 0;  // 0 to 32

    bool Contains(uint32_t address) const;
    std::string Text() const;
};

// Nullopt with the reason in *error; a range whose address has bits set
// behind the prefix is refused, since it is most likely a typing slip.
std::optional<Ipv4Range> ParseIpv4Range(std::string_view text, std::string* error);

}  // namespace wr745n::exporter
