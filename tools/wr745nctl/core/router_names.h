// The router's vocabulary (common/vocabulary.h) as the tool uses it: the
// numbers the module's exports write and take, with the names the command
// line is read with and reports and backups are written with.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/vocabulary.h"
#include "core/joined_text.h"

namespace wr745n::ctl {

namespace router_names_detail {
inline constexpr std::string_view kRecognising = "recognising the device as a ";
}  // namespace router_names_detail

inline constexpr const char* kModelName = JoinedText<wr745n::kModelMarker>::kChars.data();
// The step that fails when the device does not say it is one.
inline constexpr const char* kRecognisingTheModel =
    JoinedText<router_names_detail::kRecognising, wr745n::kModelMarker>::kChars.data();

// The names of one of the vocabulary's tables by one of its numberings.
template <class Entry>
class NamesByNumber {
public:
    constexpr NamesByNumber(std::span<const Entry> table, int Entry::*number) noexcept
        : table_(table), number_(number) {}

    // The name of `number`, or empty when it has none.
    constexpr std::string_view Name(int number) const {
        for (const Entry& entry : table_) {
            if (entry.*number_ == number) return entry.name;
        }
        return {};
    }
    constexpr bool Has(int number) const { return !Name(number).empty(); }
    // The number named `name`.
    constexpr std::optional<int> Number(std::string_view name) const {
        for (const Entry& entry : table_) {
            if (entry.name == name) return entry.*number_;
        }
        return std::nullopt;
    }
    // For messages: "a, b or c".
    std::string Choices() const {
        std::string text;
        for (size_t i = 0; i < table_.size(); ++i) {
            if (i > 0) text += i + 1 == table_.size() ? " or " : ", ";
            text += table_[i].name;
        }
        return text;
    }

private:
    std::span<const Entry> table_;
    int Entry::*number_;
};

// Wireless security modes by the numbers GetWifiEncry writes and
// SetWifiEncry takes.
inline constexpr NamesByNumber<SecurityModeEntry> kSecurityModes{wr745n::kSecurityModes,
                                                                 &SecurityModeEntry::number};
inline constexpr int kNoSecurity = NumberOf(SecurityMode::None);
inline constexpr int kWep = NumberOf(SecurityMode::Wep);
// The modes whose key is a passphrase of 8 to 63 characters.
constexpr bool IsPreSharedKeyMode(int mode) {
    const std::optional<SecurityMode> named = SecurityModeNumbered(mode);
    return named == SecurityMode::Psk1 || named == SecurityMode::Psk2 ||
           named == SecurityMode::Psk3;
}
// The name of a mode, or "unknown" for one the module does not know.
std::string SecurityModeName(int mode);

// WAN connection types by the numbers SetRouteDialMode takes.
inline constexpr NamesByNumber<ConnectionTypeEntry> kConnectionTypes{
    wr745n::kConnectionTypes, &ConnectionTypeEntry::dial_mode};
inline constexpr int kStaticDialMode = wr745n::DialModeOf(ConnectionType::Static);
inline constexpr int kDynamicDialMode = wr745n::DialModeOf(ConnectionType::Dynamic);
inline constexpr int kPppoeDialMode = wr745n::DialModeOf(ConnectionType::Pppoe);

// The same types as the status page (GetRouteDialMode) numbers them. The
// name of one, empty for none; and back, -1 for a name of none.
std::string WanTypeName(int router_type);
int WanTypeNumber(const std::string& name);
// The number SetRouteDialMode takes for a status-page type; -1 for none.
int DialModeOf(int router_type);

}  // namespace wr745n::ctl
