/*
 * Percent-encodes values one byte at a time, whatever their charset, onto the end of a query being
 * built.
 */
#include "http/form_encoding.h"

namespace wr745n {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

void AppendFormValue(std::string& query, std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Worst case, every byte becomes three.
    query.reserve(query.size() + value.size() * 3);
    for (const char ch : value) {
        // Unsigned, since a negative char would index before kHex; byte 0xB1 gives 11 and 1, so
        // "%B1".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            query += ch;
        } else {
            query += '%';
            query += kHex[c >> 4];
            query += kHex[c & 15];
        }
    }
}

std::string EncodeFormValue(std::string_view value) {
    std::string out;
    AppendFormValue(out, value);
    return out;
}

}  // namespace wr745n
