/*
 * Finds the marker once, then walks the commas from there and cuts each field as a view into the
 * page text, which must outlive the results. ScanArrayField wraps one request in spans of length
 * one and uses ScanArrayFields, which hands CutFields groups small enough for its fixed arrays.
 * Each group walks again from the marker. Running out of commas is not reported as a failure.
 */
#include "scan/array_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/field_values.h"
#include "text/text_search.h"

namespace wr745n {
namespace {

// Fields cut in one pass at most; longer requests are taken in turns.
constexpr size_t kFieldsPerPass = 8;

void CutFields(std::string_view text, size_t marker_at, std::span<const FieldRequest> fields,
               std::span<std::string_view> raw) {
    // P(s) and P(e) of each field; a comma never reached stays at 0.
    std::array<long long, kFieldsPerPass> start_at{};
    std::array<long long, kFieldsPerPass> end_at{};
    int last_needed = -1;
    for (const FieldRequest& field : fields) {
        last_needed = std::max({last_needed, field.start_comma, field.end_comma});
    }
    // Each comma number occurs once, so the walk may stop after the last one
    // needed without changing any position.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + marker_at;
    // Stepping past the last character leaves p at end, where memchr gets length 0 and returns
    // null.
    for (int index = 0; index <= last_needed; ++index, ++p) {
        p = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
        if (p == nullptr) break;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].start_comma == index) {
                start_at[i] = p - begin;
            } else if (fields[i].end_comma == index) {
                end_at[i] = p - begin;
            }
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        // For "x=1,22,3" with marker "x", WholeElement(0) has commas at 3 and 6: start 4, length 6
        // - 3 - 1 = 2, giving "22". Without the second comma the length is 0 - 3 - 1 = -4, which
        // ClampedSubstr turns into an empty view.
        raw[i] = ClampedSubstr(text, start_at[i] + fields[i].lead,
                               end_at[i] - start_at[i] - fields[i].trail);
    }
}

}  // namespace

bool ScanArrayFields(std::string_view text, std::string_view marker,
                     std::span<const FieldRequest> fields, std::span<std::string_view> raw) {
    if (text.empty()) return false;
    const size_t marker_at = FindText(text, marker);
    if (marker_at == std::string_view::npos) return false;
    const size_t count = std::min(fields.size(), raw.size());
    for (size_t first = 0; first < count; first += kFieldsPerPass) {
        const size_t taken = std::min(kFieldsPerPass, count - first);
        CutFields(text, marker_at, fields.subspan(first, taken), raw.subspan(first, taken));
    }
    return true;
}

std::optional<std::string_view> ScanArrayField(std::string_view text, std::string_view marker,
                                               const FieldRequest& field) {
    std::string_view raw;
    if (!ScanArrayFields(text, marker, std::span(&field, 1), std::span(&raw, 1))) {
        return std::nullopt;
    }
    return raw;
}

}  // namespace wr745n
