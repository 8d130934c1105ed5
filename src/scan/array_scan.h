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

// The raw text of one field; nullopt ("not found") only for an empty page
// text or a missing marker.
std::optional<std::string_view> ScanArrayField(std::string_view text, std::string_view marker,
                                               const FieldRequest& field);

// Several fields of the same array in one pass; raw[i] receives fields[i].
// Returns false ("not found") as above.
bool ScanArrayFields(std::string_view text, std::string_view marker,
                     std::span<const FieldRequest> fields, std::span<std::string_view> raw);

}  // namespace wr745n
