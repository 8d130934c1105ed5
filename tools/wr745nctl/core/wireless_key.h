// What the router takes as a wireless key, checked before any key is sent:
// a key it would refuse, or one its clients could never type, would lock
// every client out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wr745n::ctl {

enum class KeyKind {
    PreShared,  // WPA: 8 to 63 printable ASCII characters, or 64 hexadecimal digits
    Wep,        // 5 or 13 printable ASCII characters, or 10 or 26 hexadecimal digits
};

inline constexpr const char* kPreSharedKeyRule =
    "a WPA pre-shared key is 8 to 63 printable ASCII characters or 64 hexadecimal digits";
inline constexpr const char* kWepKeyRule =
    "a WEP key is 5 or 13 printable ASCII characters or 10 or 26 hexadecimal digits";

// The kind of key a security mode (as GetWifiEncry numbers it) takes; none
// for no security or a mode the plug-in does not know.
std::optional<KeyKind> KeyKindOf(int security_mode);

bool FitsKeyRule(std::string_view key, KeyKind kind);

// The rule `key` breaks, for messages; empty when it fits. Without a kind
// (a new key for whatever mode the router has) it must fit one of the two.
std::string BrokenKeyRule(std::string_view key, std::optional<KeyKind> kind);

}  // namespace wr745n::ctl
