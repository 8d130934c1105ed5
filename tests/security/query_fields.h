// Reads a request target the way a strict router would: the fields of its
// query string in order, each value checked to be percent-encoded the way
// the module encodes every value it inserts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wr745n::testing {

struct QueryField {
    std::string name;
    std::string raw_value;  // as it stands in the target
};

inline std::vector<QueryField> QueryFields(const std::string& target) {
    std::vector<QueryField> fields;
    const size_t query = target.find('?');
    if (query == std::string::npos) return fields;
    size_t start = query + 1;
    while (start <= target.size()) {
        size_t end = target.find('&', start);
        if (end == std::string::npos) end = target.size();
        const std::string pair = target.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.push_back(
            {pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1)});
        start = end + 1;
    }
    return fields;
}

// The bytes of a value in which letters, digits and "-_.~" stand as they
// are and every other byte is '%' and two upper-case hexadecimal digits;
// nullopt for anything else.
inline std::optional<std::string> DecodeStrictly(
    const std::string& raw) {  // NOLINT(misc-no-recursion)
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            bytes += c;
        } else if (c == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
            const char byte = static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
            if (DecodeStrictly(std::string(1, byte))) return std::nullopt;  // escaped without need
            bytes += byte;
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace wr745n::testing
