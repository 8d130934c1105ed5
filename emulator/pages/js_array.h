// Writes a JavaScript array declaration the way the router's pages carry
// them: declared with spaces, one element per line, LF line ends, closed by
// "0,0 );". The module counts commas from the declaration on, so the exact
// line shape of every element matters (a quoted value stands on a line of
// its own right after the previous element's comma).
#pragma once

#include <string>
#include <string_view>

namespace wr745n::emulator {

class JsArray {
public:
    explicit JsArray(std::string_view name);

    JsArray& Number(long long value);          // "7,\n"
    JsArray& Quoted(std::string_view value);   // "\"value\",\n"
    JsArray& Line(std::string_view elements);  // elements as given, then ",\n"
    std::string Close();                       // "0,0 );\n" and the text

private:
    std::string text_;
};

}  // namespace wr745n::emulator
