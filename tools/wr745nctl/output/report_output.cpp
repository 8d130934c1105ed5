/*
 * Turns a Report into text for people, CSV, or members of a JSON object. Each form protects its
 * reader differently: text passes through VisibleText, CSV through SpreadsheetText, and JSON
 * relies on the escaping in JsonWriter. Columns are measured in terminal columns rather than
 * bytes, and ColumnWidths and AlignedLine also serve FittedTable.
 */
#include "output/report_output.h"

#include <cstdio>

#include "output/display_width.h"
#include "output/fitted_table.h"
#include "output/visible_text.h"

namespace wr745n::ctl {

namespace {

// For std::visit, with one overload for each alternative of FieldValue; a new alternative needs
// its own here. The empty text for a HiddenSecret is not normally seen, since ShownValue and
// CsvReport deal with such fields before they visit.
struct ValueText {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(long long number) const { return std::to_string(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(HiddenSecret) const { return {}; }
    std::string operator()(double seconds) const { return SecondsText(seconds); }
};

// The table's cells made safe for where they go, as VisibleText or
// SpreadsheetText.
std::vector<std::vector<std::string>> SafeRows(const Table& table,
                                               std::string (*safe)(std::string_view)) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::vector<std::string>& cells = rows.emplace_back();
        cells.reserve(row.size());
        for (const auto& cell : row) cells.push_back(safe(cell));
    }
    return rows;
}

}  // namespace

void AddJsonVersion(JsonWriter& json) {
    json.Key("version");
    json.Number(kJsonOutputVersion);
}

// Writes members only: the caller must have begun the object and must end it, and may add more
// members in between.
void AddJsonRouterHead(JsonWriter& json, const std::string& address, std::string_view command,
                       bool ok) {
    AddJsonVersion(json);
    json.Key("address");
    json.String(address);
    json.Key("command");
    json.String(command);
    json.Key("ok");
    json.Bool(ok);
}

// Rounds to one decimal and drops a zero one: 2.5 stays "2.5", while 1.96 becomes "2.0" and then
// "2".
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    std::string out = text;
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

// The hidden case comes first, so a `shown` text can never take the place of the hint.
std::string ShownValue(const Field& field) {
    if (std::holds_alternative<HiddenSecret>(field.value)) return kHiddenText;
    if (!field.shown.empty()) return field.shown;
    return VisibleText(std::visit(ValueText{}, field.value));
}

// Only texts go through SpreadsheetText. A number such as -5 keeps its leading minus without a
// quote mark in front, so it still reads as a number.
std::string PlainValue(const Field& field) {
    if (const auto* text = std::get_if<std::string>(&field.value)) return SpreadsheetText(*text);
    return std::visit(ValueText{}, field.value);
}

// Gives one width per heading; cells beyond the last heading are ignored and short rows are
// allowed. The cells must already be in their final form, since an escape takes more columns than
// the character it replaces.
std::vector<size_t> ColumnWidths(const std::vector<std::string>& headings,
                                 const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths(headings.size(), 0);
    const auto measure = [&](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
        }
    };
    measure(headings);
    for (const auto& row : rows) measure(row);
    return widths;
}

std::string AlignedLine(const std::vector<size_t>& widths, const std::vector<std::string>& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        text += cells[i];
        // The last cell gets no padding. Empty cells at the end of a row still leave spaces, which
        // the trimming below removes.
        if (i + 1 == cells.size()) break;
        const size_t width = DisplayWidth(cells[i]);
        // In a column 6 wide, a cell of width 2 gets 6 - 2 + 2 = 6 spaces. A cell wider than its
        // column gets just the gap of two, where the unsigned subtraction would otherwise wrap
        // round.
        text.append(width < widths[i] ? widths[i] - width + 2 : 2, ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + '\n';
}

std::string AlignedTable(const std::vector<std::string>& headings,
                         const std::vector<std::vector<std::string>>& rows) {
    const std::vector<size_t> widths = ColumnWidths(headings, rows);
    std::string out = AlignedLine(widths, headings);
    for (const auto& row : rows) out += AlignedLine(widths, row);
    return out;
}

// Ends the record with CR LF, the line ending of RFC 4180.
std::string CsvRecord(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& cell = cells[i];
        // Only a cell with a comma, quote or line break is quoted, and quotes inside it are
        // doubled: a"b,c becomes "a""b,c". Searching byte by byte is fine for UTF-8, whose
        // multi-byte characters contain no ASCII bytes.
        if (cell.find_first_of(",\"\r\n") == std::string::npos) {
            out += cell;
            continue;
        }
        out += '"';
        for (const char c : cell) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out + "\r\n";
}

// Puts the fields first, then the table, then the closing sentence. `sentence_only` suppresses
// just the fields; a table would still be shown.
std::string TextReport(const Report& report) {
    std::string out;
    if (!report.fields.empty() && !report.sentence_only) {
        size_t width = 0;
        for (const auto& field : report.fields) width = std::max(width, DisplayWidth(field.label));
        for (const auto& field : report.fields) {
            out += field.label;
            // `width` is the largest label width, so the subtraction cannot go below zero.
            out.append(width - DisplayWidth(field.label) + 2, ' ');
            out += ShownValue(field) + '\n';
        }
    }
    if (report.table) {
        const auto rows = SafeRows(*report.table, VisibleText);
        if (rows.empty()) {
            out += "(none)\n";
        } else if (report.table->column_labels.size() == 1) {
            // A list with a single column is printed without its heading, one item per line.
            for (const auto& row : rows) out += row[0] + '\n';
        } else if (report.table->fit_width > 0) {
            out += FittedTable(report.table->column_labels, rows, report.table->fit_width);
        } else {
            out += AlignedTable(report.table->column_labels, rows);
        }
    }
    // A change's sentence repeats the name or account the operator typed.
    if (!report.done.empty()) out += VisibleText(report.done) + '\n';
    return out;
}

// A table takes precedence: when there is one, the fields are left out, since one CSV output has
// one set of columns. Without a table, the fields become a heading record and one record of
// values.
std::string CsvReport(const Report& report) {
    std::string out;
    if (report.table) {
        out += CsvRecord(report.table->column_keys);
        for (const auto& row : SafeRows(*report.table, SpreadsheetText)) out += CsvRecord(row);
        return out;
    }
    if (report.fields.empty()) return out;
    std::vector<std::string> keys, values;
    for (const auto& field : report.fields) {
        // Key and value are skipped together, so the two records keep the same number of cells.
        if (std::holds_alternative<HiddenSecret>(field.value)) continue;
        keys.push_back(field.key);
        values.push_back(PlainValue(field));
    }
    return CsvRecord(keys) + CsvRecord(values);
}

// Adds to an object the caller has already begun, and leaves it open.
void AddJsonMembers(JsonWriter& json, const Report& report) {
    for (const auto& field : report.fields) {
        json.Key(field.key);
        // The variant holds one alternative, so one of these five tests matches and the key gets
        // exactly one value. A new alternative without a line here would leave its key with no
        // value and make the document invalid.
        if (const auto* text = std::get_if<std::string>(&field.value)) json.String(*text);
        if (const auto* number = std::get_if<long long>(&field.value)) json.Number(*number);
        if (const auto* flag = std::get_if<bool>(&field.value)) json.Bool(*flag);
        if (const auto* seconds = std::get_if<double>(&field.value)) json.Number(*seconds);
        if (std::holds_alternative<HiddenSecret>(field.value)) json.Null();
    }
    if (report.table) {
        const Table& table = *report.table;
        json.Key(table.key);
        json.BeginArray();
        for (const auto& row : table.rows) {
            // A list with one column becomes an array of plain strings, such as ["a","b"]; with
            // more columns each row is an object named by the column keys, such as
            // [{"x":"a","y":"b"}].
            if (table.column_keys.size() == 1) {
                json.String(row[0]);
                continue;
            }
            json.BeginObject();
            // A row shorter than the keys simply lacks the last members.
            for (size_t i = 0; i < table.column_keys.size() && i < row.size(); ++i) {
                json.Key(table.column_keys[i]);
                json.String(row[i]);
            }
            json.EndObject();
        }
        json.EndArray();
    }
}

}  // namespace wr745n::ctl
