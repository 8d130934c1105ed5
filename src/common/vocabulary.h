// The words and numbers of the router's settings, written once for the
// plug-in and the programs that host it: the wireless security modes, the
// WAN connection types with both of their numberings, the connection kinds
// of attached hosts, and (common/model_marker.h) the model's name. The
// numbers and texts are the public header's constants; the names are the
// ones people read and type.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/model_marker.h"
#include "zolvex/wr745n.h"

namespace wr745n {

// ---- Wireless security ------------------------------------------------------

enum class SecurityMode { None, Wep, Psk1, Psk2, Psk3 };

struct SecurityModeEntry {
    SecurityMode mode;
    int number;  // as GetWifiEncry writes it and SetWifiEncry takes it
    std::string_view name;
};

inline constexpr SecurityModeEntry kSecurityModes[] = {
    {SecurityMode::None, zolvex::wr745n::kEncryptionNone, "none"},
    {SecurityMode::Wep, zolvex::wr745n::kEncryptionWep, "wep"},
    {SecurityMode::Psk1, zolvex::wr745n::kEncryptionPsk1, "psk1"},
    {SecurityMode::Psk2, zolvex::wr745n::kEncryptionPsk2, "psk2"},
    {SecurityMode::Psk3, zolvex::wr745n::kEncryptionPsk3, "psk3"},
};

// ---- WAN connection type ----------------------------------------------------

enum class ConnectionType { Static, Dynamic, Pppoe };

struct ConnectionTypeEntry {
    ConnectionType type;
    int dial_mode;  // as SetRouteDialMode takes it: static 0, dynamic 1, PPPoE 2
    int reported;   // as the status page and GetRouteDialMode give it: dynamic 0, static 1, PPPoE 2
    std::string_view name;
};

inline constexpr ConnectionTypeEntry kConnectionTypes[] = {
    {ConnectionType::Static, zolvex::wr745n::kDialStaticIp, zolvex::wr745n::kReportedStaticIp, "static"},
    {ConnectionType::Dynamic, zolvex::wr745n::kDialDynamicIp, zolvex::wr745n::kReportedDynamicIp, "dynamic"},
    {ConnectionType::Pppoe, zolvex::wr745n::kDialPppoe, zolvex::wr745n::kReportedPppoe, "pppoe"},
};

// ---- Attached hosts ---------------------------------------------------------

enum class ConnectionKind { Wireless, Unknown };

struct ConnectionKindEntry {
    ConnectionKind kind;
    std::string_view label;  // HostInfo::strType, code page 936
    std::string_view name;
};

inline constexpr ConnectionKindEntry kConnectionKinds[] = {
    {ConnectionKind::Wireless, zolvex::wr745n::kWirelessConnection, "wireless"},
    {ConnectionKind::Unknown, zolvex::wr745n::kUnknownConnection, "unknown"},
};

// ---- Conversions ------------------------------------------------------------
// The tables are in their enums' order, so that a value's entry is found by
// its index; a lookup the other way gives nullopt for a number, name or
// label that no entry holds.

constexpr const SecurityModeEntry& EntryOf(SecurityMode mode) {
    return kSecurityModes[static_cast<size_t>(mode)];
}
constexpr const ConnectionTypeEntry& EntryOf(ConnectionType type) {
    return kConnectionTypes[static_cast<size_t>(type)];
}
constexpr const ConnectionKindEntry& EntryOf(ConnectionKind kind) {
    return kConnectionKinds[static_cast<size_t>(kind)];
}

constexpr int NumberOf(SecurityMode mode) { return EntryOf(mode).number; }
constexpr std::string_view NameOf(SecurityMode mode) { return EntryOf(mode).name; }
constexpr int DialModeOf(ConnectionType type) { return EntryOf(type).dial_mode; }
constexpr int ReportedNumberOf(ConnectionType type) { return EntryOf(type).reported; }
constexpr std::string_view NameOf(ConnectionType type) { return EntryOf(type).name; }
constexpr std::string_view LabelOf(ConnectionKind kind) { return EntryOf(kind).label; }
constexpr std::string_view NameOf(ConnectionKind kind) { return EntryOf(kind).name; }

constexpr std::optional<SecurityMode> SecurityModeNumbered(int number) {
    for (const auto& entry : kSecurityModes) {
        if (entry.number == number) return entry.mode;
    }
    return std::nullopt;
}

constexpr std::optional<SecurityMode> SecurityModeNamed(std::string_view name) {
    for (const auto& entry : kSecurityModes) {
        if (entry.name == name) return entry.mode;
    }
    return std::nullopt;
}

constexpr std::optional<ConnectionType> ConnectionTypeOfDialMode(int dial_mode) {
    for (const auto& entry : kConnectionTypes) {
        if (entry.dial_mode == dial_mode) return entry.type;
    }
    return std::nullopt;
}

constexpr std::optional<ConnectionType> ConnectionTypeReportedAs(int reported) {
    for (const auto& entry : kConnectionTypes) {
        if (entry.reported == reported) return entry.type;
    }
    return std::nullopt;
}

constexpr std::optional<ConnectionType> ConnectionTypeNamed(std::string_view name) {
    for (const auto& entry : kConnectionTypes) {
        if (entry.name == name) return entry.type;
    }
    return std::nullopt;
}

constexpr std::optional<ConnectionKind> ConnectionKindLabelled(std::string_view label) {
    for (const auto& entry : kConnectionKinds) {
        if (entry.label == label) return entry.kind;
    }
    return std::nullopt;
}

namespace vocabulary_check {

template <class Entry, size_t N>
constexpr bool InEnumOrder(const Entry (&table)[N], auto value_of) {
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<size_t>(value_of(table[i])) != i) return false;
    }
    return true;
}

static_assert(InEnumOrder(kSecurityModes, [](const auto& e) { return e.mode; }));
static_assert(InEnumOrder(kConnectionTypes, [](const auto& e) { return e.type; }));
static_assert(InEnumOrder(kConnectionKinds, [](const auto& e) { return e.kind; }));

}  // namespace vocabulary_check

}  // namespace wr745n
