#include "inventory.h"

#include <filesystem>
#include <fstream>

#include "cli_options.h"
#include "login_input.h"

namespace wr745nctl {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits one CSV record; a field in double quotes may hold commas and "".
bool SplitRecord(const std::string& line, std::vector<std::string>* fields) {
    fields->clear();
    std::string field;
    bool quoted = false, was_quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trim(field).empty()) {
            quoted = was_quoted = true;
            field.clear();
        } else if (c == ',') {
            fields->push_back(was_quoted ? field : Trim(field));
            field.clear();
            was_quoted = false;
        } else {
            field += c;
        }
    }
    if (quoted) return false;
    fields->push_back(was_quoted ? field : Trim(field));
    return true;
}

}  // namespace

std::string InventoryLine(const std::string& path, int line) {
    return path + " line " + std::to_string(line);
}

std::vector<InventoryEntry> ReadInventory(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw UsageError("cannot read the inventory " + path + ": check its path", "fleet");
    const auto base = std::filesystem::path(path).parent_path();
    std::vector<InventoryEntry> entries;
    std::string line;
    std::vector<std::string> fields;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::string where = InventoryLine(path, number);
        if (!SplitRecord(line, &fields))
            throw UsageError(where + ": a quote is not closed", "fleet");
        if (entries.empty() && (fields[0] == "address" || fields[0] == "Address")) continue;
        if (fields.size() > 3) {
            throw UsageError(where + ": more than three fields (address, user, password file)",
                             "fleet");
        }
        InventoryEntry entry;
        entry.line = number;
        entry.address = fields[0];
        if (fields.size() > 1) entry.user = fields[1];
        if (fields.size() > 2 && !fields[2].empty()) {
            const std::filesystem::path file_path(fields[2]);
            entry.password_file =
                file_path.is_absolute() ? file_path.string() : (base / file_path).string();
        }
        try {
            CheckRouterAddress(entry.address);
        } catch (const UsageError& error) {
            throw UsageError(where + ": " + error.what(), "fleet");
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) throw UsageError("the inventory " + path + " names no router", "fleet");
    return entries;
}

}  // namespace wr745nctl
