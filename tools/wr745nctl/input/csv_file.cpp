/*
 * Reads a CSV file line by line and hands each record to the caller's sink as it is parsed, so
 * that the sink sees the earlier records before a later line is refused. ReadCsvFile drops the
 * byte-order mark, blank lines and comments, then has SplitRecord cut up the rest. A line is a
 * whole record: a quoted field cannot run on into the next one. RefuseRepeatedAddresses is a
 * separate step over addresses that the caller has gathered.
 */
#include "input/csv_file.h"

#include <fstream>
#include <iostream>
#include <map>

#include "core/host_library.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // All blank: without this return, substr would get npos as its start and throw.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits one CSV record; a field in double quotes may hold commas and "".
// Returns what is wrong with the record, or null when it is sound.
const char* SplitRecord(const std::string& line, std::vector<std::string>* fields) {
    fields->clear();
    std::string field;
    bool quoted = false, was_quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Tested before the closing quote, and both characters are consumed: "a ""b""" in the
            // file, outer quotes included, becomes a "b".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == ',') {
            // Blanks inside quotes belong to the value and stay; blanks around an unquoted field
            // go.
            fields->push_back(was_quoted ? field : Trim(field));
            field.clear();
            was_quoted = false;
        } else if (was_quoted) {
            // After the closing quote only blanks (and a CR) may stand.
            if (c != ' ' && c != '\t' && c != '\r') return "text after a closing quote";
        } else if (c == '"' && Trim(field).empty()) {
            // A quote opens a quoted field only when nothing but blanks came before it, and those
            // blanks are dropped. In a"b the quote is an ordinary character.
            quoted = was_quoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) return "a quote is not closed";
    // No comma follows the last field, so it is added here; "a," therefore gives two fields, the
    // second empty.
    fields->push_back(was_quoted ? field : Trim(field));
    return nullptr;
}

}  // namespace

std::string CsvFileName(const std::string& path) {
    return path == kFromStandardInput ? "standard input" : path;
}

std::string CsvFileLine(const std::string& path, int line) {
    return CsvFileName(path) + " line " + std::to_string(line);
}

void ReadCsvFile(const std::string& path, const std::string& what, const std::string& layout,
                 const CsvRecordSink& sink) {
    const bool from_stdin = path == kFromStandardInput;
    std::ifstream file;
    if (!from_stdin) file.open(path, std::ios::binary);
    std::istream& in = from_stdin ? std::cin : file;
    const std::string name = what + " " + CsvFileName(path);
    if (!in) throw UsageError("cannot read " + name + ": check its path", "fleet");
    std::string line;
    std::vector<std::string> fields;
    // Counts skipped lines as well, so that the number in a message matches the line in an editor.
    for (int number = 1;; ++number) {
        const std::string where = CsvFileLine(path, number);
        const LineRead read = ReadBoundedLine(in, &line);
        if (read == LineRead::End) break;
        if (read == LineRead::Failed) {
            throw UsageError(
                "cannot read " + name + " (stopped at line " + std::to_string(number) + ")",
                "fleet");
        }
        if (read == LineRead::TooLong) {
            std::string message = where;
            message += " is longer than " + std::to_string(kMaxInputLine) + " bytes: ";
            message += layout;
            throw UsageError(message, "fleet");
        }
        // Done before the tests below, which would otherwise not recognise a '#' or a blank first
        // line behind the mark.
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        const std::string trimmed = Trim(line);
        // Looks at the trimmed text, so an indented '#' starts a comment too.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        if (const char* wrong = SplitRecord(line, &fields))
            throw UsageError(where + ": " + wrong, "fleet");
        // No address or heading holds ';': it stands between the fields, as
        // spreadsheets set to a language with decimal commas write CSV.
        if (fields.size() == 1 && fields[0].find(';') != std::string::npos) {
            std::string message = where;
            message += ": the fields are separated by ';', not ','; " + layout;
            message += " (a spreadsheet writes ',' when told so as it saves the CSV)";
            throw UsageError(message, "fleet");
        }
        sink(fields, number);
    }
    // A terminal may still be asked for a password after its end of file.
    if (from_stdin) std::cin.clear();
}

void RefuseRepeatedAddresses(const std::string& path, const std::vector<AddressLine>& records,
                             const std::string& why) {
    // The first line of each address is kept.
    std::map<std::string, int> first_lines;
    for (const auto& record : records) {
        // When the key is already there, emplace leaves the entry alone and returns it, which
        // gives the earlier line for the message. The first repeat found ends the check.
        const auto [first, added] = first_lines.emplace(AddressKey(record.address), record.line);
        if (added) continue;
        throw UsageError(CsvFileName(path) + " lines " + std::to_string(first->second) + " and " +
                             std::to_string(record.line) + " both name " + record.address + ": " +
                             why,
                         "fleet");
    }
}

}  // namespace wr745n::ctl
