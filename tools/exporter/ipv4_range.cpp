/*
 * Turns dotted addresses and CIDR ranges into 32-bit integers with the first number in the top
 * byte, and tests addresses against a range. ParseIpv4Range splits its text at the slash and has
 * each half checked; Mask then turns the prefix length into the bits that both the parser and
 * Contains compare. Contains relies on a network without bits behind its prefix, which
 * ParseIpv4Range ensures but a hand-filled Ipv4Range must keep itself.
 */
#include "ipv4_range.h"

#include <charconv>

namespace wr745n::exporter {

namespace {

// Shifting a 32-bit value by 32 is undefined, so prefix 0 has its own case; prefix 16 gives
// 0xFFFF0000.
uint32_t Mask(int prefix) { return prefix == 0 ? 0 : ~uint32_t{0} << (32 - prefix); }

// A decimal number without sign or leading zero, at most `limit`: digits
// only, since from_chars would take "-1" too.
std::optional<int> SmallNumber(std::string_view text, int limit) {
    // At most three digits, so the value fits an int whatever the limit.
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (problem != std::errc() || stop != end || value > limit) return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint32_t> ParseDottedIpv4(std::string_view text) {
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part takes all that is left: in 1.2.3.4.5 it is "4.5", which SmallNumber
        // refuses for its dot.
        const size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return std::nullopt;
        const auto number = SmallNumber(text.substr(0, dot), 255);
        if (!number) return std::nullopt;
        address = address << 8 | static_cast<uint32_t>(*number);
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return address;
}

bool Ipv4Range::Contains(uint32_t address) const { return (address & Mask(prefix)) == network; }

std::string Ipv4Range::Text() const {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string(network >> shift & 255);
        text += shift > 0 ? "." : "/";
    }
    return text + std::to_string(prefix);
}

std::optional<Ipv4Range> ParseIpv4Range(std::string_view text, std::string* error) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    // Without a slash substr still yields the whole text as the address, but the prefix stays
    // empty, so a bare address is refused.
    const size_t slash = text.find('/');
    const auto address = ParseDottedIpv4(text.substr(0, slash));
    const auto prefix =
        slash == std::string_view::npos ? std::nullopt : SmallNumber(text.substr(slash + 1), 32);
    if (!address || !prefix) {
        *error = quoted + " is no IPv4 range such as 10.20.0.0/16";
        return std::nullopt;
    }
    Ipv4Range range{*address, *prefix};
    if ((*address & ~Mask(*prefix)) != 0) {
        range.network = *address & Mask(*prefix);
        *error = quoted + " has bits set behind its prefix; the range is " + range.Text();
        return std::nullopt;
    }
    return range;
}

}  // namespace wr745n::exporter
