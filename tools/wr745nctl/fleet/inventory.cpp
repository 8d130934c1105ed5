/*
 * Reads the routers of a fleet from a CSV file into entries that remember their line, so that
 * later errors can point at it. ReadInventory() checks each line as it comes and stops at the
 * first bad one by throwing. It accepts repeated addresses; refusing them is a separate call for
 * commands that must not reach a router twice.
 */
#include "fleet/inventory.h"

#include <filesystem>

#include "core/usage_error.h"
#include "input/csv_file.h"
#include "input/router_address.h"

namespace wr745n::ctl {

// A relative name is taken from the CSV file's directory: "pw.txt" named in "lists/fleet.csv"
// becomes "lists/pw.txt". Standard input has no directory, so the name then stays relative to the
// working directory.
std::string BesideCsvFile(const std::string& csv_path, const std::string& named) {
    const std::filesystem::path path(named);
    if (path.is_absolute() || csv_path == kFromStandardInput) return path.string();
    return (std::filesystem::path(csv_path).parent_path() / path).string();
}

std::vector<InventoryEntry> ReadInventory(const std::string& path) {
    std::vector<InventoryEntry> entries;
    ReadCsvFile(path, "the inventory", "one router a line, ADDRESS[,USER[,PASSWORD_FILE]]",
                [&](const std::vector<std::string>& fields, int line) {
                    // A heading is recognised only before the first router; further down,
                    // "address" is checked like any other address.
                    if (entries.empty() && (fields[0] == "address" || fields[0] == "Address"))
                        return;
                    const std::string where = CsvFileLine(path, line);
                    if (fields.size() > 3) {
                        throw UsageError(
                            where + ": more than three fields (address, user, password file)",
                            "fleet");
                    }
                    InventoryEntry entry;
                    entry.line = line;
                    entry.address = fields[0];
                    if (fields.size() > 1) entry.user = fields[1];
                    // An empty third field means no password file. Joined to the CSV's path it
                    // would name the directory instead.
                    if (fields.size() > 2 && !fields[2].empty()) {
                        entry.password_file = BesideCsvFile(path, fields[2]);
                    }
                    try {
                        CheckRouterAddress(entry.address);
                    } catch (const UsageError& error) {
                        // Thrown again to put the file and line in front of the address check's
                        // own text.
                        throw UsageError(where + ": " + error.text, "fleet");
                    }
                    entries.push_back(std::move(entry));
                });
    // Also reached when the file holds nothing but a heading.
    if (entries.empty()) {
        throw UsageError("the inventory " + CsvFileName(path) + " names no router", "fleet");
    }
    return entries;
}

void RefuseRepeatedAddresses(const std::string& path, const std::vector<InventoryEntry>& entries) {
    std::vector<AddressLine> records;
    records.reserve(entries.size());
    for (const auto& entry : entries) records.push_back({entry.address, entry.line});
    RefuseRepeatedAddresses(path, records,
                            "a command that changes routers reaches each router once");
}

}  // namespace wr745n::ctl
