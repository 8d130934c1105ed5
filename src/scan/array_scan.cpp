#include "scan/array_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "scan/field_values.h"
#include "scan/text_search.h"

namespace wr745n {
namespace {

// The queries need commas up to about 20; anything past this is beyond any
// array the router writes and reads as a comma that is never reached.
constexpr int kMaxComma = 63;

}  // namespace

bool ScanArrayFields(std::string_view text, std::string_view marker,
                     std::span<const FieldRequest> fields, std::span<std::string_view> raw) {
    if (text.empty()) return false;
    const size_t marker_at = FindText(text, marker);
    if (marker_at == std::string_view::npos) return false;

    int last_needed = -1;
    for (const FieldRequest& field : fields) {
        last_needed = std::max({last_needed, field.start_comma, field.end_comma});
    }
    last_needed = std::min(last_needed, kMaxComma);

    // Positions of commas 0..last_needed; a comma never reached stays at 0.
    // Each comma number occurs once, so the walk may stop after the last one
    // needed without changing any position.
    std::array<size_t, kMaxComma + 1> position{};
    const char* const begin = text.data();
    const char* p = begin + marker_at;
    const char* const end = begin + text.size();
    for (int index = 0; index <= last_needed; ++index) {
        p = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
        if (p == nullptr) break;
        position[static_cast<size_t>(index)] = static_cast<size_t>(p - begin);
        ++p;
    }

    for (size_t i = 0; i < fields.size() && i < raw.size(); ++i) {
        const FieldRequest& field = fields[i];
        const auto at = [&](int comma) -> long long {
            const auto index = static_cast<size_t>(comma);
            return comma >= 0 && index < position.size() ? static_cast<long long>(position[index])
                                                         : 0;
        };
        const long long start = at(field.start_comma) + field.lead;
        const long long count = at(field.end_comma) - at(field.start_comma) - field.trail;
        raw[i] = ClampedSubstr(text, start, count);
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
