// Reading a value out of a JavaScript array in a page text by counting
// commas from the array's declaration.
//
// Commas at and after the first character of the marker's first occurrence
// are numbered 0, 1, 2, ... (every comma, quoted or not). A field lies
// between its start comma s and end comma e: it begins `lead` characters
// after comma s and is (P(e) - P(s) - trail) characters long, where P(n) is
// comma n's position, or 0 when the text has no comma n. The cut is clamped
// to the text, so it never reads outside it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace wr745n {

struct FieldRequest {
    int start_comma;
    int end_comma;
    int lead;
    int trail;
};

// The shapes the router's arrays give their elements, by the comma in front
// of the element (CR LF is the line end every line of a page text has).

// A quoted value that starts a line of its own: comma, CR, LF, quote, value,
// quote, comma. The raw text is the value without its quotes.
constexpr FieldRequest QuotedValueOnItsOwnLine(int comma) { return {comma, comma + 1, 4, 5}; }

// Everything up to the next comma: for a number on its own line, CR, LF and
// the digits, which read as that number.
constexpr FieldRequest WholeElement(int comma) { return {comma, comma + 1, 1, 1}; }

// One quoted element that holds two values split by a comma, directly after
// the comma: quote, first, comma, second, quote, comma. The raw text keeps
// the opening quote and leaves out the closing one.
constexpr FieldRequest QuotedPairOnTheSameLine(int comma) { return {comma, comma + 2, 1, 2}; }

// Two quoted values, each starting a line of its own. The raw text runs
// from the first opening quote to the second value, without its closing
// quote: quote, first, quote, comma, CR, LF, quote, second.
constexpr FieldRequest TwoQuotedLines(int comma) { return {comma, comma + 2, 3, 4}; }

// The raw text of one field; nullopt ("not found") only for an empty page
// text or a missing marker.
std::optional<std::string_view> ScanArrayField(std::string_view text, std::string_view marker,
                                               const FieldRequest& field);

// Several fields of the same array in one pass; raw[i] receives fields[i].
// Returns false ("not found") as above.
bool ScanArrayFields(std::string_view text, std::string_view marker,
                     std::span<const FieldRequest> fields, std::span<std::string_view> raw);

}  // namespace wr745n
