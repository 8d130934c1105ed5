/*
 * Parses JSON by recursive descent: Value picks a method by the first byte, and Array and Object
 * call Value again for what they hold. All of them move one shared cursor, pos_, over text that is
 * not copied. A failure stores its reason in error_ and returns false, which each caller passes up
 * at once until Document adds the offset. ParseJson makes a new Reader for each text, and
 * ParseJsonLines calls ParseJson line by line.
 */
#include "json_reader.h"

#include <cstdlib>

namespace wr745nctl {

namespace {

// Good for one Document call, since the cursor, depth and error are never reset. The text must
// outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Document(Json* value, std::string* error) {
        Space();
        // The offset is where the cursor stopped, which may be just past the refused byte: `[1 2]`
        // gives 4.
        if (!Value(value)) {
            *error = error_ + " at offset " + std::to_string(pos_);
            return false;
        }
        Space();
        // Without this test a sound value followed by more text would pass: `{} x` is refused at
        // offset 3.
        if (pos_ != text_.size()) {
            *error = "text after the value at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    bool Fail(const char* why) {
        error_ = why;
        return false;
    }
    void Space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a word cut short merely compares unequal. What
        // follows the word is left to the caller: `[truex]` fails for want of a comma.
        if (text_.substr(pos_, word.size()) != word) return Fail("unknown literal");
        pos_ += word.size();
        return true;
    }
    // Callers skip white space first and pass a fresh Json: String appends to the text, `false`
    // leaves flag as it was, and `null` sets nothing at all.
    bool Value(Json* value) {
        if (pos_ >= text_.size()) return Fail("value expected");
        const char c = text_[pos_];
        // Counts the containers open at this point. Array and Object take one off when they close,
        // so neighbours do not add up: 64 levels pass and the 65th is refused.
        if ((c == '{' || c == '[') && ++depth_ > kMaxJsonDepth) return Fail("nested too deep");
        if (c == '{') return Object(value);
        if (c == '[') return Array(value);
        if (c == '"') {
            value->kind = Json::Kind::String;
            return String(&value->text);
        }
        if (c == 't') {
            value->kind = Json::Kind::Bool;
            value->flag = true;
            return Literal("true");
        }
        if (c == 'f') {
            value->kind = Json::Kind::Bool;
            return Literal("false");
        }
        if (c == 'n') return Literal("null");
        // Any other first byte ends up here, so a stray `x` is reported as "number expected".
        return Number(value);
    }
    bool Number(Json* value) {
        const size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        const size_t digits = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        if (pos_ == digits) return Fail("number expected");
        // A zero may stand only alone before the point: `0`, `-0` and `0.5` pass, `01` and `-01`
        // do not.
        if (text_[digits] == '0' && pos_ - digits > 1) return Fail("leading zero");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            const size_t fraction = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            if (pos_ == fraction) return Fail("digits expected after the point");
        }
        value->kind = Json::Kind::Number;
        // strtod needs a terminated string, which a view does not promise, hence the copy of just
        // the bytes checked above.
        value->number =
            std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
        return true;
    }
    // Spreads the code's bits over one to four bytes, six in each byte after the first: 0x20AC
    // becomes E2 82 AC.
    static void AppendUtf8(unsigned code, std::string* out) {
        if (code < 0x80) {
            *out += static_cast<char>(code);
        } else if (code < 0x800) {
            *out += static_cast<char>(0xC0 | (code >> 6));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out += static_cast<char>(0xE0 | (code >> 12));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (code >> 18));
            *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool Hex4(unsigned* code) {
        if (pos_ + 4 > text_.size()) return Fail("short \\u escape");
        *code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            *code <<= 4;
            if (h >= '0' && h <= '9')
                *code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                *code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                *code |= static_cast<unsigned>(h - 'A' + 10);
            else
                return Fail("bad hex digit");
        }
        return true;
    }
    // Expects the cursor on the opening quote and leaves it after the closing one. Member names
    // and string values both come through here.
    bool String(std::string* out) {
        ++pos_;  // opening quote
        while (true) {
            if (pos_ >= text_.size()) return Fail("string not closed");
            // Without the unsigned type, bytes from 0x80 up could be negative and be refused below
            // as control characters. As it is, they are copied unchanged.
            const auto c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') return true;
            if (c < 0x20) return Fail("raw control character in a string");
            if (c != '\\') {
                *out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size()) return Fail("escape cut off");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    *out += '"';
                    break;
                case '\\':
                    *out += '\\';
                    break;
                case '/':
                    *out += '/';
                    break;
                case 'b':
                    *out += '\b';
                    break;
                case 'f':
                    *out += '\f';
                    break;
                case 'n':
                    *out += '\n';
                    break;
                case 'r':
                    *out += '\r';
                    break;
                case 't':
                    *out += '\t';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (!Hex4(&code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (text_.substr(pos_, 2) != "\\u") return Fail("lone surrogate");
                        pos_ += 2;
                        // A digit error in the second half is also reported as a bad pair,
                        // replacing the reason Hex4 gave.
                        if (!Hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                            return Fail("bad surrogate pair");
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600. The highest pair gives 0x10FFFF.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(code, out);
                    break;
                }
                default:
                    return Fail("unknown escape");
            }
        }
    }
    bool Array(Json* value) {
        value->kind = Json::Kind::Array;
        ++pos_;
        Space();
        // The empty array is settled before the loop, so that after a comma a value must follow:
        // `[1,]` is refused.
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            --depth_;
            return true;
        }
        while (true) {
            // A new item for each turn, because Value relies on default fields.
            Json item;
            Space();
            if (!Value(&item)) return false;
            value->items.push_back(std::move(item));
            Space();
            if (pos_ >= text_.size()) return Fail("array not closed");
            if (text_[pos_] == ']') {
                ++pos_;
                --depth_;
                return true;
            }
            if (text_[pos_++] != ',') return Fail("comma expected in array");
        }
    }
    bool Object(Json* value) {
        value->kind = Json::Kind::Object;
        ++pos_;
        Space();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            --depth_;
            return true;
        }
        while (true) {
            Space();
            // Also refuses a comma before the closing brace, as in `{"a":1,}`.
            if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("member name expected");
            std::string key;
            if (!String(&key)) return false;
            for (const auto& member : value->members) {
                if (member.first == key) return Fail("duplicate member");
            }
            Space();
            if (pos_ >= text_.size() || text_[pos_++] != ':') return Fail("colon expected");
            Space();
            Json member;
            if (!Value(&member)) return false;
            value->members.push_back({std::move(key), std::move(member)});
            Space();
            if (pos_ >= text_.size()) return Fail("object not closed");
            if (text_[pos_] == '}') {
                ++pos_;
                --depth_;
                return true;
            }
            if (text_[pos_++] != ',') return Fail("comma expected in object");
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

}  // namespace

// Tells a missing member from one whose value is null, which operator[] cannot.
bool Json::Has(std::string_view key) const {
    for (const auto& member : members) {
        if (member.first == key) return true;
    }
    return false;
}

const Json& Json::operator[](std::string_view key) const {
    // Static, so that the reference stays valid after the return. Having no members itself, it
    // lets chained lookups such as doc["a"]["b"] end in Null when `a` is missing.
    static const Json kNull;
    for (const auto& member : members) {
        if (member.first == key) return member.second;
    }
    return kNull;
}

bool ParseJson(std::string_view text, Json* value, std::string* error) {
    *value = Json{};
    return Reader(text).Document(value, error);
}

// Stops at the first bad line, with the values before it still in the list. The offset in the
// error counts from the start of that line, not of the whole text.
bool ParseJsonLines(std::string_view text, std::vector<Json>* values, std::string* error) {
    values->clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const auto line = text.substr(start, end - start);
        start = end + 1;
        // Only a line without any bytes is skipped; one that holds just a blank or a CR is parsed
        // and fails with "value expected".
        if (line.empty()) continue;
        Json value;
        if (!ParseJson(line, &value, error)) return false;
        values->push_back(std::move(value));
    }
    return true;
}

}  // namespace wr745nctl
