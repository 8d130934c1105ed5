// The columns of a fleet's values file (--values), each giving every router
// its own value for a command that names the column in its entry.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace wr745n::ctl {

enum class ValueColumn { Name, Channel, KeyFile, Account, PppoePasswordFile };

struct ValueColumnDef {
    ValueColumn column;
    std::string_view heading;  // as the heading line names it
    bool names_file;           // a path, resolved beside the values file
};

inline constexpr std::array<ValueColumnDef, 5> kValueColumns = {{
    {ValueColumn::Name, "name", false},
    {ValueColumn::Channel, "channel", false},
    {ValueColumn::KeyFile, "key_file", true},
    {ValueColumn::Account, "account", false},
    {ValueColumn::PppoePasswordFile, "pppoe_password_file", true},
}};

inline constexpr const ValueColumnDef& ColumnDef(ValueColumn column) {
    return kValueColumns[static_cast<size_t>(column)];
}

inline constexpr std::string_view ColumnHeading(ValueColumn column) {
    return ColumnDef(column).heading;
}

}  // namespace wr745n::ctl
