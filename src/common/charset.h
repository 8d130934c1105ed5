// Character set conversion with iconv.
#pragma once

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

// Converts `text` into `out`. False when iconv knows no such conversion, or
// when `rule` is Fail and the text holds anything unconvertible.
bool ConvertCharset(std::string_view text, const char* from, const char* to, Unconvertible rule,
                    std::string_view replacement, std::string* out);

// Each unconvertible character, and each invalid byte, becomes one '?'. The
// text comes back unchanged when iconv knows no such conversion.
std::string ConvertCharset(std::string_view text, const char* from, const char* to);

}  // namespace wr745n
