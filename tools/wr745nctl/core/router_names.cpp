#include "core/router_names.h"

#include <array>
#include <iterator>

namespace wr745n::ctl {

namespace {

constexpr std::array<std::string_view, 5> kSecurityModeNames = {"none", "wep", "psk1", "psk2",
                                                                "psk3"};
constexpr std::array<std::string_view, 3> kConnectionTypeNames = {"static", "dynamic", "pppoe"};

// Status-page type -> SetRouteDialMode's number, which the name table uses.
constexpr int kDialModeOf[] = {kDynamicDialMode, kStaticDialMode, kPppoeDialMode};

}  // namespace

constinit const NameTable kSecurityModes(kSecurityModeNames);
constinit const NameTable kConnectionTypes(kConnectionTypeNames);

std::string_view NameTable::Name(int number) const {
    if (number < 0 || number >= size()) return {};
    return names_[static_cast<size_t>(number)];
}

std::optional<int> NameTable::Number(std::string_view name) const {
    for (int number = 0; number < size(); ++number) {
        if (names_[static_cast<size_t>(number)] == name) return number;
    }
    return std::nullopt;
}

std::string NameTable::Choices() const {
    std::string text;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0) text += i + 1 == names_.size() ? " or " : ", ";
        text += names_[i];
    }
    return text;
}

std::string SecurityModeName(int mode) {
    const std::string_view name = kSecurityModes.Name(mode);
    return name.empty() ? "unknown" : std::string(name);
}

int DialModeOf(int router_type) {
    return router_type >= 0 && router_type < static_cast<int>(std::size(kDialModeOf))
               ? kDialModeOf[router_type]
               : -1;
}

std::string WanTypeName(int router_type) {
    const int dial_mode = DialModeOf(router_type);
    return dial_mode < 0 ? std::string() : std::string(kConnectionTypes.Name(dial_mode));
}

int WanTypeNumber(const std::string& name) {
    for (int type = 0; type < static_cast<int>(std::size(kDialModeOf)); ++type) {
        if (WanTypeName(type) == name) return type;
    }
    return -1;
}

}  // namespace wr745n::ctl
