// Per-router values for a fleet change: CSV keyed by address, its first
// record a heading that names the columns. Secrets are never in the file
// itself: a column names the file that holds each router's secret.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr745nctl {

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
inline constexpr std::string_view kAddressHeading = "address";

struct RouterValues {
    std::string address;
    int line = 0;
    // By ValueColumn; empty for a column the file lacks or a cell left empty.
    std::array<std::string, kValueColumns.size()> cells;

    const std::string& Cell(ValueColumn column) const { return cells[static_cast<size_t>(column)]; }
};

struct ValuesFile {
    std::string path;
    std::vector<ValueColumn> columns;  // those the heading names
    std::vector<RouterValues> rows;

    bool HasColumn(ValueColumn column) const;
    // The row for `address` (host names in any case), or null.
    const RouterValues* Find(const std::string& address) const;
};

// Read as the inventory is (csv_file.h). Throws UsageError naming file and
// line: no heading, an unknown or repeated column, no address column, a
// row with more fields than the heading, a bad address, an address named
// twice.
ValuesFile ReadValuesFile(const std::string& path);

std::string_view ColumnHeading(ValueColumn column);

}  // namespace wr745nctl
