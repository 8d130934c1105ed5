/*
 * Turns the values file into one change per inventory entry. ChangesFromValues first matches the
 * file's columns against the command and its rows against the inventory; ChangeFor then copies the
 * shared invocation for each entry, fills the copy from that router's row and checks its secret. A
 * router without a row, or with an empty cell, is skipped with a reason, while a bad value throws,
 * so that no changes come back at all.
 */
#include "fleet/router_values.h"

#include <map>
#include <unordered_set>

#include "commands/new_secret.h"
#include "core/usage_error.h"
#include "input/csv_file.h"
#include "input/secret_sources.h"

namespace wr745n::ctl {

namespace {

// The secret files, each read once however many rows name it.
class SecretFiles {
public:
    const std::string& Read(const std::string& path, const std::string& where) {
        auto found = read_.find(path);
        if (found != read_.end()) return found->second;
        try {
            // ReadSecretFile throws before anything is stored, so a failed read leaves no entry.
            // The reference returned stays valid as later files are added: std::map does not move
            // its elements.
            return read_.emplace(path, ReadSecretFile(path)).first->second;
        } catch (const UsageError& error) {
            throw UsageError(where + ": " + error.text, "fleet");
        }
    }

private:
    std::map<std::string, std::string> read_;
};

RouterChange Skipped(std::string why) {
    RouterChange change;
    change.skipped_because = std::move(why);
    return change;
}

RouterChange ChangeFor(const RouterValues* row, const ValuesFile& values, const Invocation& command,
                       SecretFiles& secrets) {
    const std::string file = CsvFileName(values.path);
    if (row == nullptr) return Skipped("not touched: " + file + " has no row for it");
    const std::string where = CsvFileLine(values.path, row->line);
    const auto columns = command.command->value_columns;
    for (const ValueColumn column : columns) {
        // A row shorter than the heading ends here too, since its missing cells are empty.
        if (row->Cell(column).empty()) {
            return Skipped("not touched: " + where + " leaves " +
                           std::string(ColumnHeading(column)) + " empty");
        }
    }
    RouterChange change;
    Invocation& invocation = change.invocation.emplace(command);
    // A column of text gives the argument; a column that names a file
    // gives the new secret.
    std::vector<std::string> arguments;
    std::string secret_file;
    for (const ValueColumn column : columns) {
        // Arguments follow the order of value_columns, whatever order the file's heading has.
        if (ColumnDef(column).names_file) {
            secret_file = row->Cell(column);
        } else {
            arguments.push_back(row->Cell(column));
        }
    }
    try {
        invocation.command->prepare(arguments, invocation);
        if (invocation.new_secret != NewSecret::None) {
            change.new_secret = CheckNewSecret(secrets.Read(secret_file, where), invocation);
        }
    } catch (const UsageError& error) {
        const std::string message = error.what();
        // SecretFiles::Read has already put the place in front of its message; passing that on
        // unchanged keeps the place from being named twice.
        if (message.starts_with(where)) throw;
        throw UsageError(where + ": " + message, "fleet");
    }
    return change;
}

}  // namespace

std::vector<RouterChange> ChangesFromValues(const ValuesFile& values, const Invocation& command,
                                            const std::vector<InventoryEntry>& entries,
                                            const std::string& inventory_path) {
    const std::string file = CsvFileName(values.path);
    for (const ValueColumn column : command.command->value_columns) {
        // Without this check a missing column would look like an empty cell in each row, and the
        // routers would be skipped one by one.
        if (!values.HasColumn(column)) {
            throw UsageError(file + " has no column " + std::string(ColumnHeading(column)) +
                                 ", which " + std::string(command.command->name) +
                                 " takes each router's value from",
                             "fleet");
        }
    }
    std::unordered_set<std::string> in_inventory;
    in_inventory.reserve(entries.size());
    for (const auto& entry : entries) in_inventory.insert(AddressKey(entry.address));
    for (const auto& row : values.rows) {
        if (!in_inventory.contains(AddressKey(row.address))) {
            throw UsageError(CsvFileLine(values.path, row.line) + ": " + row.address +
                                 " is not in the inventory " + CsvFileName(inventory_path),
                             "fleet");
        }
    }
    SecretFiles secrets;
    std::vector<RouterChange> changes;
    changes.reserve(entries.size());
    for (const auto& entry : entries) {
        // The caller pairs changes with entries by index, so a router to be skipped gets an
        // element as well.
        changes.push_back(ChangeFor(values.Find(entry.address), values, command, secrets));
    }
    return changes;
}

}  // namespace wr745n::ctl
