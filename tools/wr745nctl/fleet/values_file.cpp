/*
 * Reads the values file into rows and an index by address key. ReadValuesFile takes the first
 * record as the heading and turns it into a layout, one slot per field, which then says where each
 * field of the later records goes. Once all records are in, it refuses repeated addresses and only
 * then builds row_of_address, which Find uses. The first problem met throws, so a caller gets
 * either a whole file's values or none.
 */
#include "fleet/values_file.h"

#include "core/control_characters.h"
#include "core/usage_error.h"
#include "fleet/inventory.h"
#include "input/csv_file.h"
#include "input/operator_file.h"
#include "input/router_address.h"

namespace wr745n::ctl {

namespace {

std::string KnownHeadings() {
    std::string list(kAddressHeading);
    for (const auto& def : kValueColumns) list += ", " + std::string(def.heading);
    return list;
}

}  // namespace

bool ValuesFile::HasColumn(ValueColumn column) const {
    for (const ValueColumn named : columns) {
        if (named == column) return true;
    }
    return false;
}

// The index holds positions, not pointers, so it survives a copy or move of the ValuesFile;
// reordering or erasing rows would break it. The pointer returned lives only as long as rows is
// left alone.
const RouterValues* ValuesFile::Find(const std::string& address) const {
    const auto found = row_of_address.find(AddressKey(address));
    return found == row_of_address.end() ? nullptr : &rows[found->second];
}

ValuesFile ReadValuesFile(const std::string& path) {
    // Standard input aside, the file decides what is sent to every router.
    if (path != kFromStandardInput) CheckOperatorFile(path, "the values file", "fleet");
    ValuesFile values;
    values.path = path;
    // Field by field: the column it fills, or none for the address.
    std::vector<std::optional<ValueColumn>> layout;
    bool heading_seen = false;
    ReadCsvFile(
        path, "the values file", "one router a line, under a heading such as " + KnownHeadings(),
        [&](const std::vector<std::string>& fields, int line) {
            const std::string where = CsvFileLine(path, line);
            if (!heading_seen) {
                heading_seen = true;
                bool address_seen = false;
                for (const auto& heading : fields) {
                    // Only the first address heading takes this branch. A second one finds no
                    // value column below and, being no unknown name either, is reported as named
                    // twice.
                    if (heading == kAddressHeading && !address_seen) {
                        address_seen = true;
                        layout.emplace_back();
                        continue;
                    }
                    const ValueColumnDef* def = nullptr;
                    for (const auto& known : kValueColumns) {
                        if (known.heading == heading) def = &known;
                    }
                    if (def == nullptr && heading != kAddressHeading) {
                        std::string message = where;
                        message += ": unknown column \"" + heading;
                        message += "\": the heading names columns of " + KnownHeadings();
                        throw UsageError(message, "fleet");
                    }
                    if (def == nullptr || values.HasColumn(def->column)) {
                        std::string message = where;
                        message += ": the column " + heading + " is named twice";
                        throw UsageError(message, "fleet");
                    }
                    values.columns.push_back(def->column);
                    // Slots stay in field order. The heading channel,address,name gives {channel,
                    // none, name}, so the record 6,attic puts "6" in the channel cell and "attic"
                    // in the address, and leaves the name cell empty.
                    layout.emplace_back(def->column);
                }
                if (!address_seen) {
                    throw UsageError(where +
                                         ": the first line is the heading, and it names no "
                                         "address column: e.g. address,name,channel",
                                     "fleet");
                }
                return;
            }
            // Guards layout[i] below. A shorter record is accepted, and its missing cells stay
            // empty.
            if (fields.size() > layout.size()) {
                throw UsageError(where + ": more fields than the heading names columns", "fleet");
            }
            RouterValues row;
            row.line = line;
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!layout[i]) {
                    row.address = fields[i];
                    continue;
                }
                // The enumerator serves as an index here and into cells, so kValueColumns must
                // list its columns in the enum's order.
                const auto& def = kValueColumns[static_cast<size_t>(*layout[i])];
                const std::string control = ControlCharacterProblem(fields[i]);
                if (!control.empty()) {
                    std::string message = where;
                    message += ": the " + std::string(def.heading) + " cell " + control;
                    throw UsageError(message, "fleet");
                }
                // An empty cell must stay empty, not become a path: ChangeFor in router_values.cpp
                // takes emptiness as the sign to skip the router.
                row.cells[static_cast<size_t>(def.column)] = def.names_file && !fields[i].empty()
                                                                 ? BesideCsvFile(path, fields[i])
                                                                 : fields[i];
            }
            try {
                // This waits until the loop is over because the address may stand in any column. A
                // record too short to reach it is checked as an empty address.
                CheckRouterAddress(row.address);
            } catch (const UsageError& error) {
                throw UsageError(where + ": " + error.text, "fleet");
            }
            values.rows.push_back(std::move(row));
        });
    // A heading with no rows under it passes, and yields a ValuesFile without rows.
    if (!heading_seen) {
        throw UsageError("the values file " + CsvFileName(path) +
                             " is empty: its first line names the columns, e.g. address,name",
                         "fleet");
    }
    std::vector<AddressLine> records;
    records.reserve(values.rows.size());
    for (const auto& row : values.rows) records.push_back({row.address, row.line});
    RefuseRepeatedAddresses(path, records, "each router has one row of values");
    values.row_of_address.reserve(values.rows.size());
    for (size_t i = 0; i < values.rows.size(); ++i) {
        // emplace keeps the first of two equal keys, so a repeated address would hide its later
        // row; the refusal above rules that out.
        values.row_of_address.emplace(AddressKey(values.rows[i].address), i);
    }
    return values;
}

}  // namespace wr745n::ctl
