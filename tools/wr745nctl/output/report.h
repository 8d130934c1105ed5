// What a command found out, independent of how it is shown: named values in
// a fixed order and, for listings, one table. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wr745n::ctl {

// A secret the router holds that was not asked for (no --show-secrets):
// JSON shows it as null, text as a hint, CSV and fleet tables leave it out.
struct HiddenSecret {};

// Texts, whole numbers, flags, and seconds (double).
using FieldValue = std::variant<std::string, long long, bool, HiddenSecret, double>;

struct Field {
    std::string key;    // JSON and CSV name, e.g. "firmware"
    std::string label;  // heading for people, e.g. "Firmware"
    FieldValue value;
    std::string shown;  // how people see it when not the value itself, e.g. "on" for true
};

struct Table {
    std::string key;  // JSON name of the list, e.g. "hosts"
    std::vector<std::string> column_keys;
    std::vector<std::string> column_labels;
    std::vector<std::vector<std::string>> rows;
    // People see it in at most this many terminal columns, long cells
    // wrapped (0: each column as wide as its widest cell).
    size_t fit_width = 0;
};

struct Report {
    std::vector<Field> fields;
    std::optional<Table> table;
    std::string done;               // one sentence for a change that went through
    bool sentence_only = false;     // people see only `done`, which says it all
    bool shown_on_failure = false;  // a record worth seeing also when the command failed
};

}  // namespace wr745n::ctl
