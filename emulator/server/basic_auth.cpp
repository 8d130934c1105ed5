/*
 * Decodes the credentials in the header and compares them with user, colon and password joined.
 * The header is never split at a colon, so a password may hold one. Malformed Base64 counts as no
 * match.
 */
#include "basic_auth.h"

#include <optional>
#include <string>

namespace wr745n::emulator {
namespace {

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard Base64 with padding; nullopt for anything else.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Two padding characters at most are set aside; a third stays in the text and is refused by
    // SextetOf.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::string out;
    unsigned bits = 0;
    int pending = 0;
    // Each digit adds 6 bits, and a byte is taken off the top once 8 are pending. "TWE=" gives 19,
    // 22 and 4: after the second digit 12 bits hold 'M' with 4 left, after the third 10 bits hold
    // 'a', and the last 2 are dropped.
    for (size_t i = 0; i + padding < text.size(); ++i) {
        int sextet = SextetOf(text[i]);
        if (sextet < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(sextet);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((bits >> pending) & 0xFFu);
        }
    }
    return out;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool BasicAuthMatches(std::string_view header_value, std::string_view user,
                      std::string_view password) {
    constexpr std::string_view kScheme = "basic ";
    if (!StartsWithNoCase(header_value, kScheme)) return false;
    auto credentials = DecodeBase64(header_value.substr(kScheme.size()));
    if (!credentials) return false;
    std::string expected(user);
    expected += ':';
    expected += password;
    return *credentials == expected;
}

}  // namespace wr745n::emulator
