// Reads a request target as the router's web server does: the path up to
// the first '?', then fields separated by '&', each a name, '=' and a
// percent-encoded value. Shared by the tests and the fuzz targets that check
// what the module sends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::testing {

struct QueryField {
    std::string name;
    std::string raw_value;  // as it stands in the target
};

struct ParsedRequest {
    std::string path;
    std::vector<QueryField> fields;
};

inline ParsedRequest ParseRequest(std::string_view target) {
    ParsedRequest parsed;
    const size_t question = target.find('?');
    parsed.path = std::string(target.substr(0, question));
    if (question == std::string_view::npos) return parsed;
    std::string_view query = target.substr(question + 1);
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        const size_t equals = field.find('=');
        parsed.fields.push_back(
            {std::string(field.substr(0, equals)), equals == std::string_view::npos
                                                       ? std::string()
                                                       : std::string(field.substr(equals + 1))});
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return parsed;
}

inline std::vector<QueryField> QueryFields(std::string_view target) {
    return ParseRequest(target).fields;
}

namespace query_detail {

inline int HexDigit(char c, bool lower_case_too) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (lower_case_too && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace query_detail

// As a web server decodes: '+' is a space, "%XX" a byte (either case);
// nullopt when a '%' is not followed by two hexadecimal digits.
inline std::optional<std::string> PercentDecode(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out += ' ';
        } else if (value[i] != '%') {
            out += value[i];
        } else {
            if (i + 2 >= value.size()) return std::nullopt;
            const int high = query_detail::HexDigit(value[i + 1], true);
            const int low = query_detail::HexDigit(value[i + 2], true);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

// The bytes of a value written exactly as the module encodes: letters,
// digits and "-_.~" as they are, every other byte '%' and two upper-case
// hexadecimal digits, and nothing escaped that need not be; nullopt for
// anything else.
inline std::optional<std::string> DecodeStrictly(std::string_view raw) {
    std::string bytes;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (query_detail::IsUnreserved(c)) {
            bytes += c;
            continue;
        }
        if (c != '%' || i + 2 >= raw.size()) return std::nullopt;
        const int high = query_detail::HexDigit(raw[i + 1], false);
        const int low = query_detail::HexDigit(raw[i + 2], false);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        if (query_detail::IsUnreserved(byte)) return std::nullopt;  // escaped without need
        bytes += byte;
        i += 2;
    }
    return bytes;
}

}  // namespace wr745n::testing
