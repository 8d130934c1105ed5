/*
 * Turns the CSV inventory, from a file or standard input, into a list of checked entries, and can
 * refuse a list that names one router twice. ReadInventory takes bounded lines, drops blanks,
 * comments and a heading, has SplitRecord cut the rest into fields, and checks each address before
 * keeping the entry. The first bad line throws, so a caller gets the whole inventory or none of
 * it. RefuseRepeatedAddresses works afterwards on the finished list and uses the line number
 * stored in each entry to name both places.
 */
#include "inventory.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "cli_options.h"
#include "host_library.h"
#include "login_input.h"

namespace wr745nctl {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Strips blanks at both ends and also a CR, which is how a line ending in CR LF loses its CR. Text
// of blanks alone gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits one CSV record; a field in double quotes may hold commas and "".
// Returns what is wrong with the record, or null when it is sound.
const char* SplitRecord(const std::string& line, std::vector<std::string>* fields) {
    // The caller reuses one vector for all lines, so the fields of the line before must go first.
    // A sound record leaves at least one field, if only an empty one.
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
        } else if (c == ',') {
            // A quoted field keeps its inner blanks, an unquoted one is trimmed: ` "x, y" ,admin`
            // gives `x, y` and `admin`.
            fields->push_back(was_quoted ? field : Trim(field));
            field.clear();
            was_quoted = false;
        } else if (was_quoted) {
            // After the closing quote only blanks (and a CR) may stand.
            if (c != ' ' && c != '\t' && c != '\r') return "text after a closing quote";
        } else if (c == '"' && Trim(field).empty()) {
            // A quote opens a field only when nothing but blanks came before it, and those blanks
            // are dropped. In `a"b` the quote is an ordinary character.
            quoted = was_quoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) return "a quote is not closed";
    fields->push_back(was_quoted ? field : Trim(field));
    return nullptr;
}

// What two entries must not share: host names are the same in any case
// and with or without the root's dot at the end.
std::string SameRouterKey(std::string address) {
    // Only the key is changed, never the entry: `Router.Lan.` and `router.lan` both give
    // `router.lan`. Letters are lowered by ASCII range, so the locale plays no part.
    if (address.ends_with('.')) address.pop_back();
    for (char& c : address) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return address;
}

}  // namespace

std::string InventoryName(const std::string& path) {
    return path == kInventoryFromStandardInput ? "standard input" : path;
}

std::string InventoryLine(const std::string& path, int line) {
    return InventoryName(path) + " line " + std::to_string(line);
}

std::vector<InventoryEntry> ReadInventory(const std::string& path) {
    const bool from_stdin = path == kInventoryFromStandardInput;
    std::ifstream file;
    if (!from_stdin) file.open(path, std::ios::binary);
    std::istream& in = from_stdin ? std::cin : file;
    const std::string name = InventoryName(path);
    if (!in) throw UsageError("cannot read the inventory " + name + ": check its path", "fleet");
    // Password files named relative to standard input are found in the
    // current directory.
    const auto base =
        from_stdin ? std::filesystem::path() : std::filesystem::path(path).parent_path();
    std::vector<InventoryEntry> entries;
    std::string line;
    std::vector<std::string> fields;
    // Counts every line read, skipped ones too, so that the number in a message matches what an
    // editor shows.
    for (int number = 1;; ++number) {
        const std::string where = InventoryLine(path, number);
        const LineRead read = ReadBoundedLine(in, &line);
        if (read == LineRead::End) break;
        if (read == LineRead::Failed) {
            throw UsageError("cannot read the inventory " + name + " (stopped at line " +
                                 std::to_string(number) + ")",
                             "fleet");
        }
        if (read == LineRead::TooLong) {
            throw UsageError(where + " is longer than " + std::to_string(kMaxInputLine) +
                                 " bytes: one router a line, ADDRESS[,USER[,PASSWORD_FILE]]",
                             "fleet");
        }
        // Must come before the trim and the tests below: with the mark still in front, a `#` or a
        // heading on the first line would not be recognised.
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (const char* wrong = SplitRecord(line, &fields))
            throw UsageError(where + ": " + wrong, "fleet");
        // A heading is looked for only until the first entry is kept; later, `address` is taken as
        // a host name. fields[0] exists because SplitRecord found the record sound.
        if (entries.empty() && (fields[0] == "address" || fields[0] == "Address")) continue;
        if (fields.size() > 3) {
            throw UsageError(where + ": more than three fields (address, user, password file)",
                             "fleet");
        }
        InventoryEntry entry;
        entry.line = number;
        entry.address = fields[0];
        if (fields.size() > 1) entry.user = fields[1];
        // An empty field must stay empty, since that means the shared password; joined to the base
        // it would become the inventory's directory. With /etc/fleet/routers.csv, `pw/a` becomes
        // /etc/fleet/pw/a.
        if (fields.size() > 2 && !fields[2].empty()) {
            const std::filesystem::path file_path(fields[2]);
            entry.password_file =
                file_path.is_absolute() ? file_path.string() : (base / file_path).string();
        }
        try {
            CheckRouterAddress(entry.address);
        } catch (const UsageError& error) {
            // The address check knows nothing of the inventory, so its message is thrown again
            // with the file and line in front.
            throw UsageError(where + ": " + error.text, "fleet");
        }
        entries.push_back(std::move(entry));
    }
    // A terminal may still be asked for the password after its end of file.
    if (from_stdin) std::cin.clear();
    if (entries.empty()) throw UsageError("the inventory " + name + " names no router", "fleet");
    return entries;
}

void RefuseRepeatedAddresses(const std::string& path, const std::vector<InventoryEntry>& entries) {
    // The first line of each is kept.
    std::map<std::string, int> first_lines;
    for (const auto& entry : entries) {
        // emplace leaves an existing key alone and returns it, so `first` holds the earlier line
        // number when `added` is false.
        const auto [first, added] = first_lines.emplace(SameRouterKey(entry.address), entry.line);
        if (added) continue;
        throw UsageError(InventoryName(path) + " lines " + std::to_string(first->second) + " and " +
                             std::to_string(entry.line) + " both name " + entry.address +
                             ": a command that changes routers reaches each router once",
                         "fleet");
    }
}

}  // namespace wr745nctl
