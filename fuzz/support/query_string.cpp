/*
 * Splits a request into its path and fields and leaves each value encoded; decoding is a separate
 * call on one raw_value, so an encoded '&' or '=' is not mistaken for a separator.
 */
#include "support/query_string.h"

namespace wr745n::fuzz {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

ParsedRequest ParseRequest(std::string_view request) {
    ParsedRequest parsed;
    const size_t question = request.find('?');
    // Without a '?', question is npos and substr takes the whole request as the path.
    parsed.path = std::string(request.substr(0, question));
    if (question == std::string_view::npos) return parsed;
    std::string_view query = request.substr(question + 1);
    // Empty fields are kept: "/a?" gives one field with empty name and value, and "/a?x=1&" gives
    // two fields.
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        // The first '=' splits the field, so "a=b=c" gives the name "a" and the value "b=c".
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

std::optional<std::string> PercentDecode(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            out += ' ';
        } else if (value[i] != '%') {
            out += value[i];
        } else {
            // Both digits must lie inside the value: "%4" is refused here, "%41" gives 4 * 16 + 1
            // = 65, 'A'.
            if (i + 2 >= value.size()) return std::nullopt;
            const int high = HexDigit(value[i + 1]);
            const int low = HexDigit(value[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

}  // namespace wr745n::fuzz
