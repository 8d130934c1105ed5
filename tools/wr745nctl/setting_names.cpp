/*
 * Maps setting numbers to names and back, a name's position in its array being its number.
 */
#include "setting_names.h"

#include <array>

namespace wr745nctl {

namespace {

// Inserting or reordering names renumbers the modes; the order must stay the module's.
constexpr std::array<std::string_view, 5> kSecurityModeNames = {"none", "wep", "psk1", "psk2",
                                                                "psk3"};
constexpr std::array<std::string_view, 3> kConnectionTypeNames = {"static", "dynamic", "pppoe"};

}  // namespace

// The tables only view the arrays above; constinit has them ready before any dynamic
// initialisation uses them.
constinit const NameTable kSecurityModes(kSecurityModeNames);
constinit const NameTable kConnectionTypes(kConnectionTypeNames);

std::string_view NameTable::Name(int number) const {
    if (number < 0 || number >= size()) return {};
    return names_[static_cast<size_t>(number)];
}

// The match is exact, upper and lower case included.
std::optional<int> NameTable::Number(std::string_view name) const {
    for (int number = 0; number < size(); ++number) {
        if (names_[static_cast<size_t>(number)] == name) return number;
    }
    return std::nullopt;
}

// Three names give "static, dynamic or pppoe": " or " goes before the last one, ", " before those
// between.
std::string NameTable::Choices() const {
    std::string text;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (i > 0) text += i + 1 == names_.size() ? " or " : ", ";
        text += names_[i];
    }
    return text;
}

}  // namespace wr745nctl
