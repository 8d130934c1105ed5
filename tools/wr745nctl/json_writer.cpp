/*
 * Builds JSON text piece by piece in out_, with commas placed by a single flag, need_comma_. Every
 * value and key first goes through BeforeValue, which writes the comma owed and notes that the
 * next item owes one. Keys and string values are quoted by JsonString, which also replaces bytes
 * that are not UTF-8. Callers must write a Key before each value in an object and match each Begin
 * with its End; nothing here checks that.
 */
#include "json_writer.h"

#include <cstdio>

namespace wr745nctl {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the bytes
// there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only begin a two-byte form of an ASCII character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would spell a code below 0x800, which has a shorter form. The F0
        // limit below does the same for codes under 0x10000, and the F4 limit stops at 0x10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end when a sequence is cut off.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
    }
    return length;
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
            if (length == 0) {
                // Replaces one byte and moves on by one, so a cut-off E2 82 yields two replacement
                // characters.
                out += "\\uFFFD";
            } else {
                out.append(text.substr(i, length));
                // One less than the length, because the loop adds the last step itself.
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
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::BeforeValue() {
    if (need_comma_) out_ += ',';
    need_comma_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    // The first item inside takes no comma.
    need_comma_ = false;
}

void JsonWriter::EndObject() {
    out_ += '}';
    // The closed container was itself an item of whatever surrounds it, so the next one there
    // needs a comma. This is why one flag is enough without a stack.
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

void JsonWriter::Number(long long number) {
    BeforeValue();
    out_ += std::to_string(number);
}

// Always writes three decimals, so 1.5 becomes 1.500.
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

}  // namespace wr745nctl
