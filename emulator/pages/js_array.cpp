/*
 * Builds the declaration by appending to one string, each call returning the array so that calls
 * can be chained.
 */
#include "js_array.h"

namespace wr745n::emulator {

JsArray::JsArray(std::string_view name) {
    text_ = "var ";
    text_ += name;
    text_ += " = new Array(\n";
}

JsArray& JsArray::Number(long long value) { return Line(std::to_string(value)); }

JsArray& JsArray::Quoted(std::string_view value) {
    text_ += '"';
    text_ += value;
    text_ += "\",\n";
    return *this;
}

JsArray& JsArray::Line(std::string_view elements) {
    text_ += elements;
    text_ += ",\n";
    return *this;
}

std::string JsArray::Close() {
    // Every element ends in a comma, so the closing zeros follow directly. The text is moved out,
    // which makes this the last call.
    text_ += "0,0 );\n";
    return std::move(text_);
}

}  // namespace wr745n::emulator
