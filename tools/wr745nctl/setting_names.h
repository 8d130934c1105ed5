// The names of the router's numbered settings, one table per setting. The
// command line is read with them and reports are written with them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wr745nctl {

class NameTable {
public:
    constexpr explicit NameTable(std::span<const std::string_view> names) noexcept
        : names_(names) {}

    // The name of `number`, or empty when it has none.
    std::string_view Name(int number) const;
    // The number named `name`.
    std::optional<int> Number(std::string_view name) const;
    int size() const { return static_cast<int>(names_.size()); }
    // For messages: "a, b or c".
    std::string Choices() const;

private:
    std::span<const std::string_view> names_;
};

// Wireless security modes, numbered as the module reports and takes them.
extern const NameTable kSecurityModes;

// WAN connection types, numbered as SetRouteDialMode takes them.
extern const NameTable kConnectionTypes;

}  // namespace wr745nctl
