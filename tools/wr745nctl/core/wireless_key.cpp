/*
 * Judges a wireless key by its length and characters alone. A security mode is mapped to a key
 * kind, and the kind picks the rule the key must meet.
 */
#include "core/wireless_key.h"

#include <algorithm>

#include "core/router_names.h"

namespace wr745n::ctl {

namespace {

bool Printable(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool Hexadecimal(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

}  // namespace

std::optional<KeyKind> KeyKindOf(int security_mode) {
    if (security_mode == kWep) return KeyKind::Wep;
    if (IsPreSharedKeyMode(security_mode)) return KeyKind::PreShared;
    return std::nullopt;
}

bool FitsKeyRule(std::string_view key, KeyKind kind) {
    const size_t n = key.size();
    if (kind == KeyKind::PreShared) {
        // 63 bytes may be any printable text, but 64 must all be hexadecimal digits, so a
        // 64-letter phrase fails.
        return (n >= 8 && n <= 63 && Printable(key)) || (n == 64 && Hexadecimal(key));
    }
    return ((n == 5 || n == 13) && Printable(key)) || ((n == 10 || n == 26) && Hexadecimal(key));
}

std::string BrokenKeyRule(std::string_view key, std::optional<KeyKind> kind) {
    if (kind) {
        if (FitsKeyRule(key, *kind)) return {};
        return *kind == KeyKind::PreShared ? kPreSharedKeyRule : kWepKeyRule;
    }
    // One match is enough here: "abcde" passes as a WEP key although it is too short for a
    // pre-shared one.
    if (FitsKeyRule(key, KeyKind::PreShared) || FitsKeyRule(key, KeyKind::Wep)) return {};
    return std::string(kPreSharedKeyRule) + "; " + kWepKeyRule;
}

}  // namespace wr745n::ctl
