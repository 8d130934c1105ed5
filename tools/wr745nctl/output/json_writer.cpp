/*
 * Builds JSON by appending to one string: JsonString escapes a text, and JsonWriter puts values,
 * keys and brackets around it. A single flag, need_comma_, tells whether the next item needs a
 * comma in front. Nesting is not checked, so the caller must match every Begin with its End and
 * follow each Key with exactly one value.
 */
#include "output/json_writer.h"

#include <cstdio>

#include "output/utf8_sequence.h"

namespace wr745n::ctl {

namespace {

void AppendUnicodeEscape(std::string* out, unsigned code) {
    // An escape takes six characters and a terminator; the callers pass codes below 0x100, so four
    // hex digits are enough.
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", code);
    *out += escape;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // A document must stay valid UTF-8 whatever bytes reach it.
            const size_t length = Utf8SequenceLength(text, i);
            // Only the one bad byte is replaced; the loop goes on with the next, so valid text
            // after it survives.
            if (length == 0) {
                out += "\\uFFFD";
            } else if (IsC1Control(text, i)) {
                // Valid JSON either way, but a terminal showing the raw
                // document would obey U+0080 to U+009F as controls.
                AppendUnicodeEscape(&out, static_cast<unsigned char>(text[i + 1]));
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // JSON demands escapes below 0x20; DEL would be valid raw but is escaped as well.
                if (c < 0x20 || c == 0x7F) {
                    AppendUnicodeEscape(&out, c);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// One flag is enough at any depth, because a container that has just ended is itself an item of
// its parent, so End sets the flag again. In [1,{}] the 1 sets it, BeginObject writes the comma
// and clears it, and EndObject sets it for whatever follows.
void JsonWriter::BeforeValue() {
    if (need_comma_) out_ += ',';
    need_comma_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    need_comma_ = false;
}

void JsonWriter::EndObject() {
    out_ += '}';
    need_comma_ = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    need_comma_ = false;
}

void JsonWriter::EndArray() {
    out_ += ']';
    need_comma_ = true;
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += JsonString(key);
    out_ += ':';
    need_comma_ = false;  // the value follows without a comma
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    out_ += JsonString(text);
}

// A plain int converts equally well to long long and double, so passing one is ambiguous; callers
// must choose the type.
void JsonWriter::Number(long long number) {
    BeforeValue();
    out_ += std::to_string(number);
}

// Three decimals are always written: 1.5 becomes 1.500.
void JsonWriter::Number(double number) {
    BeforeValue();
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", number);
    out_ += text;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

}  // namespace wr745n::ctl
