// The fleet's CSV readers on any text: an inventory, then after a NUL byte
// a values file, each read from a file as --inventory and --values read
// them. A refused file says why on one line that names it; an accepted one
// holds only router addresses the tool takes, each once where that is the
// rule, and written back with every field quoted it reads back the same.
// Values accepted with an inventory give every router its change or the
// reason it is skipped, each value checked as the command line checks it.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/invocation.h"
#include "core/usage_error.h"
#include "fleet/inventory.h"
#include "fleet/router_values.h"
#include "fleet/values_file.h"
#include "input/csv_file.h"
#include "input/router_address.h"
#include "private_directory.h"
#include "support/fuzz_check.h"

namespace {

using namespace wr745n::ctl;

// Removed with what it holds when the process ends.
const wr745n::testing::ScratchDirectory& Scratch() {
    static const wr745n::testing::ScratchDirectory directory("fleet-csv-fuzz");
    return directory;
}

std::string Write(const std::string& name, std::string_view text) {
    return Scratch().Write(name, text);
}

std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (const char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Record(const std::vector<std::string>& fields) {
    std::string line;
    for (const auto& field : fields) line += (line.empty() ? "" : ",") + Quoted(field);
    return line + "\n";
}

// A refusal names the file, on one line.
void CheckRefusal(const UsageError& error, const std::string& path) {
    FUZZ_CHECK(error.text.find(path) != std::string::npos);
    FUZZ_CHECK(error.text.find('\n') == std::string::npos);
    FUZZ_CHECK(error.topic == "fleet");
}

bool AddressTaken(const std::string& address) {
    try {
        CheckRouterAddress(address);
        return true;
    } catch (const UsageError&) {
        return false;
    }
}

std::optional<std::vector<InventoryEntry>> Inventory(std::string_view text) {
    const std::string path = Write("inventory.csv", text);
    std::vector<InventoryEntry> entries;
    try {
        entries = ReadInventory(path);
    } catch (const UsageError& error) {
        CheckRefusal(error, path);
        return std::nullopt;
    }
    FUZZ_CHECK(!entries.empty());
    int line = 0;
    for (const auto& entry : entries) {
        FUZZ_CHECK(AddressTaken(entry.address));
        FUZZ_CHECK(entry.line > line);
        line = entry.line;
    }
    // Written back under a heading, so that a router named "address" stays
    // a router, with its password file's path as the tool resolved it.
    std::string again = "address,user,password_file\n";
    for (const auto& entry : entries) {
        again += Record({entry.address, entry.user, entry.password_file});
    }
    const std::string again_path = Write("inventory-again.csv", again);
    std::vector<InventoryEntry> reread;
    try {
        reread = ReadInventory(again_path);
    } catch (const UsageError&) {
        wr745n::fuzz::Fail("an inventory written back is refused", __FILE__, __LINE__);
    }
    FUZZ_CHECK(reread.size() == entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(reread[i].address == entries[i].address);
        FUZZ_CHECK(reread[i].user == entries[i].user);
        FUZZ_CHECK(reread[i].password_file == entries[i].password_file);
    }
    return entries;
}

std::optional<ValuesFile> Values(std::string_view text) {
    const std::string path = Write("values.csv", text);
    ValuesFile values;
    try {
        values = ReadValuesFile(path);
    } catch (const UsageError& error) {
        CheckRefusal(error, path);
        return std::nullopt;
    }
    std::set<std::string> keys;
    for (const auto& row : values.rows) {
        FUZZ_CHECK(AddressTaken(row.address));
        FUZZ_CHECK(keys.insert(AddressKey(row.address)).second);
        for (const auto& def : kValueColumns) {
            FUZZ_CHECK(values.HasColumn(def.column) || row.Cell(def.column).empty());
        }
    }
    std::vector<std::string> heading = {"address"};
    for (const ValueColumn column : values.columns) {
        heading.emplace_back(ColumnHeading(column));
    }
    std::string again = Record(heading);
    for (const auto& row : values.rows) {
        std::vector<std::string> fields = {row.address};
        for (const ValueColumn column : values.columns) fields.push_back(row.Cell(column));
        again += Record(fields);
    }
    ValuesFile reread;
    try {
        reread = ReadValuesFile(Write("values-again.csv", again));
    } catch (const UsageError&) {
        wr745n::fuzz::Fail("a values file written back is refused", __FILE__, __LINE__);
    }
    FUZZ_CHECK(reread.columns == values.columns);
    FUZZ_CHECK(reread.rows.size() == values.rows.size());
    for (size_t i = 0; i < values.rows.size(); ++i) {
        FUZZ_CHECK(reread.rows[i].address == values.rows[i].address);
        FUZZ_CHECK(reread.rows[i].cells == values.rows[i].cells);
    }
    return values;
}

// wifi name or wifi channel, each router's value from its row.
void Changes(const ValuesFile& values, const std::vector<InventoryEntry>& entries) {
    const bool names = values.HasColumn(ValueColumn::Name);
    if (!names && !values.HasColumn(ValueColumn::Channel)) return;
    const ValueColumn column = names ? ValueColumn::Name : ValueColumn::Channel;
    CliOptions options;
    options.values_file = values.path;
    options.yes = true;
    const std::vector<std::string> words = {"wifi", names ? "name" : "channel"};
    const Invocation command = ParseInvocation(words, options);
    std::vector<RouterChange> changes;
    try {
        changes = ChangesFromValues(values, command, entries, Scratch().path() + "/inventory.csv");
    } catch (const UsageError& error) {
        FUZZ_CHECK(error.text.find(values.path) != std::string::npos ||
                   error.text.find("inventory.csv") != std::string::npos);
        FUZZ_CHECK(error.text.find('\n') == std::string::npos);
        return;
    }
    FUZZ_CHECK(changes.size() == entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const RouterValues* row = values.Find(entries[i].address);
        const bool has_value = row != nullptr && !row->Cell(column).empty();
        FUZZ_CHECK(changes[i].invocation.has_value() == has_value);
        FUZZ_CHECK(has_value || !changes[i].skipped_because.empty());
        if (!has_value) continue;
        if (names) {
            FUZZ_CHECK(changes[i].invocation->shown_text == row->Cell(column));
        } else {
            FUZZ_CHECK(changes[i].invocation->number >= 1 && changes[i].invocation->number <= 13);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts =
        wr745n::fuzz::SplitAtNul(wr745n::fuzz::AsText(data, size));
    const auto entries = Inventory(parts[0]);
    if (parts.size() < 2) return 0;
    const auto values = Values(parts[1]);
    if (entries && values) Changes(*values, *entries);
    return 0;
}
