// Character set conversion with iconv.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace wr745n {

// What happens where iconv stops: at bytes that are not valid in the source
// set, or at a character the target set cannot represent.
enum class Unconvertible {
    Fail,           // the conversion fails
    SkipByte,       // one byte is replaced
    SkipCharacter,  // the whole character is replaced, by the source set's lengths
};

// One open conversion from one set to another, for converting many texts
// (or many pieces of one) without opening it each time.
class CharsetConversion {
public:
    CharsetConversion(const char* from, const char* to, Unconvertible rule,
                      std::string_view replacement);
    ~CharsetConversion();
    CharsetConversion(const CharsetConversion&) = delete;
    CharsetConversion& operator=(const CharsetConversion&) = delete;

    // False when iconv knows no such conversion.
    bool Usable() const;

    // Converts `text`, handing the result to `put` piece by piece, in order;
    // `consumed` tells how many bytes of `text` lie behind each piece. False
    // when the conversion is not usable, or when the rule is Fail and the
    // text holds anything unconvertible (what came before it was put).
    using PieceSink = std::function<void(std::string_view piece, size_t consumed)>;
    bool Convert(std::string_view text, const PieceSink& put);

private:
    void* descriptor_;  // iconv_t
    const char* from_;
    Unconvertible rule_;
    std::string_view replacement_;
};

// Converts `text` into `out`. False when iconv knows no such conversion, or
// when `rule` is Fail and the text holds anything unconvertible.
bool ConvertCharset(std::string_view text, const char* from, const char* to, Unconvertible rule,
                    std::string_view replacement, std::string* out);

// Each unconvertible character, and each invalid byte, becomes one '?'. The
// text comes back unchanged when iconv knows no such conversion.
std::string ConvertCharset(std::string_view text, const char* from, const char* to);

// Converts `text` over itself, for conversions whose result is never longer
// than what it was made from (UTF-8 into GBK), so that no second copy of a
// large text is held. Should a piece ever run ahead of the bytes consumed,
// the rest is gathered aside and appended; the result is the same either
// way. False, with the text as it was, when the conversion is not usable;
// false also when its rule is Fail and it failed, the text then ending with
// the last character converted.
bool ConvertInPlace(CharsetConversion& conversion, std::string& text);

// How many bytes of `rest` the conversion from `from` steps over as one
// character, replaced or not: a whole well-formed UTF-8 sequence, a GBK
// double-byte character, else one byte.
size_t SourceCharacterLength(std::string_view rest, const char* from);

}  // namespace wr745n
