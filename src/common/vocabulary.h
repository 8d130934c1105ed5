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
    {ConnectionType::Static, zolvex::wr745n::kDialStaticIp, zolvex::wr745n::kReportedStaticIp,
     "static"},
    {ConnectionType::Dynamic, zolvex::wr745n::kDialDynamicIp, zolvex::wr745n::kReportedDynamicIp,
     "dynamic"},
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

namespace vocabulary_detail {

// The entry of `table` whose `field` holds `value`, or null.
template <class Entry, size_t N, class Field, class Value>
constexpr const Entry* Find(const Entry (&table)[N], Field Entry::*field, const Value& value) {
    for (const Entry& entry : table) {
        if (entry.*field == value) return &entry;
    }
    return nullptr;
}

template <class Result, class Entry>
constexpr std::optional<Result> Of(const Entry* entry, Result Entry::*value) {
    if (entry == nullptr) return std::nullopt;
    return entry->*value;
}

}  // namespace vocabulary_detail

constexpr std::optional<SecurityMode> SecurityModeNumbered(int number) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kSecurityModes, &SecurityModeEntry::number, number), &SecurityModeEntry::mode);
}

constexpr std::optional<SecurityMode> SecurityModeNamed(std::string_view name) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kSecurityModes, &SecurityModeEntry::name, name), &SecurityModeEntry::mode);
}

constexpr std::optional<ConnectionType> ConnectionTypeOfDialMode(int dial_mode) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kConnectionTypes, &ConnectionTypeEntry::dial_mode, dial_mode),
              &ConnectionTypeEntry::type);
}

constexpr std::optional<ConnectionType> ConnectionTypeReportedAs(int reported) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kConnectionTypes, &ConnectionTypeEntry::reported, reported),
              &ConnectionTypeEntry::type);
}

constexpr std::optional<ConnectionType> ConnectionTypeNamed(std::string_view name) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kConnectionTypes, &ConnectionTypeEntry::name, name), &ConnectionTypeEntry::type);
}

constexpr std::optional<ConnectionKind> ConnectionKindLabelled(std::string_view label) {
    using vocabulary_detail::Find, vocabulary_detail::Of;
    return Of(Find(kConnectionKinds, &ConnectionKindEntry::label, label),
              &ConnectionKindEntry::kind);
}

namespace vocabulary_check {

template <class Entry, size_t N, class Value>
constexpr bool InEnumOrder(const Entry (&table)[N], Value Entry::*value) {
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<size_t>(table[i].*value) != i) return false;
    }
    return true;
}

static_assert(InEnumOrder(kSecurityModes, &SecurityModeEntry::mode));
static_assert(InEnumOrder(kConnectionTypes, &ConnectionTypeEntry::type));
static_assert(InEnumOrder(kConnectionKinds, &ConnectionKindEntry::kind));

}  // namespace vocabulary_check

}  // namespace wr745n
