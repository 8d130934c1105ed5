/*
 * Parses a raw query string into named byte strings and lets a form handler claim them one at a
 * time. The constructor splits and decodes, the Take calls and Expect look fields up and mark them
 * as claimed, and Problem gives the verdict. Errors are noted through Fail without interrupting
 * the handler, which therefore has to ask Problem before acting on the results.
 */
#include "form_fields.h"

#include <charconv>

namespace wr745n::emulator {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> DecodeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: in "a%4" the escape starts at 1, and 1 + 2 reaches the size
            // 3, so it is broken.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = HexDigit(text[i + 1]);
            int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // %D6 becomes 13 * 16 + 6 = 214, the byte 0xD6.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormFields::FormFields(std::string_view query) {
    size_t start = 0;
    // The <= lets a trailing '&' yield one last empty pair, which ends the loop quietly, as an
    // empty query does; the gap in "a=1&&b=2" is a problem.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            if (end == query.size()) break;
            Fail("empty field");
            continue;
        }
        // Splitting before decoding keeps an escaped %26 or %3D part of the data. Only the first
        // '=' separates, so "a=b=c" gives a the value "b=c".
        size_t eq = pair.find('=');
        auto name = DecodeQueryValue(pair.substr(0, eq));
        auto value = DecodeQueryValue(eq == std::string_view::npos ? std::string_view{}
                                                                   : pair.substr(eq + 1));
        if (!name || !value) {
            Fail("broken percent escape in \"" + std::string(pair) + "\"");
            continue;
        }
        if (eq == std::string_view::npos) Fail("field " + *name + " has no '='");
        // emplace keeps the first value when a name repeats.
        if (!fields_.emplace(*name, *value).second) Fail("field " + *name + " given twice");
    }
}

std::string FormFields::Take(std::string_view name) {
    auto value = TakeOptional(name);
    if (!value) {
        Fail("missing field " + std::string(name));
        return {};
    }
    return *value;
}

std::optional<std::string> FormFields::TakeOptional(std::string_view name) {
    taken_[std::string(name)] = true;
    auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

void FormFields::Expect(std::string_view name, std::string_view value) {
    auto got = TakeOptional(name);
    if (!got) {
        Fail("missing field " + std::string(name));
    } else if (*got != value) {
        Fail("field " + std::string(name) + " is \"" + *got + "\", expected \"" +
             std::string(value) + "\"");
    }
}

std::optional<long long> FormFields::TakeNumber(std::string_view name, long long low,
                                                long long high) {
    auto text = TakeOptional(name);
    if (!text) {
        Fail("missing field " + std::string(name));
        return std::nullopt;
    }
    long long value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars takes a leading '-' but no '+' or space; end != last rejects trailing text such
    // as "12a", and ec reports overflow.
    if (text->empty() || ec != std::errc{} || end != last) {
        Fail("field " + std::string(name) + " is not a number: \"" + *text + "\"");
        return std::nullopt;
    }
    if (value < low || value > high) {
        Fail("field " + std::string(name) + " out of range: " + *text);
        return std::nullopt;
    }
    return value;
}

void FormFields::Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
}

// Call this after every Take and Expect, since a known field not yet claimed would be reported as
// unknown. A recorded problem comes before leftovers, which are found in name order.
std::optional<std::string> FormFields::Problem() const {
    if (!problem_.empty()) return problem_;
    for (const auto& [name, value] : fields_) {
        if (!taken_.contains(name)) return "unknown field " + name;
    }
    return std::nullopt;
}

}  // namespace wr745n::emulator
