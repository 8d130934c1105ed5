// Per-router values for a fleet change: CSV keyed by address, its first
// record a heading that names the columns. Secrets are never in the file
// itself: a column names the file that holds each router's secret.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/value_column.h"

namespace wr745n::ctl {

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
    // Each row's place in `rows` by AddressKey, so that matching a fleet
    // of any size to its rows takes one look-up per router.
    std::unordered_map<std::string, size_t> row_of_address;

    bool HasColumn(ValueColumn column) const;
    // The row for `address` (host names in any case), or null.
    const RouterValues* Find(const std::string& address) const;
};

// Read as the inventory is (csv_file.h), once the file has passed the
// checks of operator_file.h ("-", standard input, aside). Throws UsageError
// naming file and line: no heading, an unknown or repeated column, no
// address column, a row with more fields than the heading, a cell with a
// control character, a bad address, an address named twice.
ValuesFile ReadValuesFile(const std::string& path);

}  // namespace wr745n::ctl
