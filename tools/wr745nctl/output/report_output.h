// A Report as text for people, as CSV, or as members of a JSON object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/json_writer.h"
#include "output/report.h"

namespace wr745n::ctl {

inline constexpr const char* kHiddenText = "(hidden; --show-secrets shows it)";

// The version of every JSON shape the tool prints; the schemas in schema/
// describe version 1. It changes when a member is renamed or removed or
// changes its type.
inline constexpr long long kJsonOutputVersion = 1;
// The "version" member, first in every document and JSON line.
void AddJsonVersion(JsonWriter& json);
// The members that open every router's document and fleet row, in order:
// version, address, command, ok.
void AddJsonRouterHead(JsonWriter& json, const std::string& address, std::string_view command,
                       bool ok);

// Seconds as the tool writes them: to a tenth, "12.3" or "90".
std::string SecondsText(double seconds);

// A value as people read it ("on", "6", "Office"), its text safe for a
// terminal (VisibleText).
std::string ShownValue(const Field& field);
// A value as CSV holds it ("true", "6", "Office"); hidden secrets are empty.
// Texts are SpreadsheetText; numbers and flags, which the tool writes
// itself, stand as they are.
std::string PlainValue(const Field& field);

// Each column's widest cell, headings included, in terminal columns.
std::vector<size_t> ColumnWidths(const std::vector<std::string>& headings,
                                 const std::vector<std::vector<std::string>>& rows);
// One line of cells padded to `widths`, two spaces apart; a cell wider
// than its column pushes the rest along rather than touch its neighbour.
std::string AlignedLine(const std::vector<size_t>& widths, const std::vector<std::string>& cells);
// Columns padded to their widest cell, two spaces apart, headings first.
std::string AlignedTable(const std::vector<std::string>& headings,
                         const std::vector<std::vector<std::string>>& rows);

// One CSV record with its line end; cells are quoted when they need it.
std::string CsvRecord(const std::vector<std::string>& cells);

// Router texts in the fields and the table are made safe for a terminal
// (text) or a spreadsheet (CSV); JSON escapes them itself.
std::string TextReport(const Report& report);
std::string CsvReport(const Report& report);
// The fields (hidden secrets as null) and the table as members of the
// object the writer is in.
void AddJsonMembers(JsonWriter& json, const Report& report);

}  // namespace wr745n::ctl
