// Turns a page body as the router sent it into the page text every reader
// works on: each line followed by CR LF (a last line without a line feed
// too), no space characters, and pages that mention UTF-8 converted to code
// page 936.
//
// A few values must come back as the router holds them, spaces included.
// The page text keeps the body it was made from, and finds where a value's
// characters stood in it by walking the body again: no table of positions
// is held, so a page costs its body and its text and nothing more.
#pragma once

#include <string>
#include <string_view>

namespace wr745n {

class PageText {
public:
    PageText() = default;  // the empty text of a failed fetch
    explicit PageText(std::string body);

    const std::string& text() const { return text_; }

    // `value` is a cut of text() (an empty cut that points into it counts).
    // Gives the value as the page held it: the characters of the page text
    // from the one just before the value to the one just after it, less
    // those two, with every space the body held among them put back where it
    // stood. A space that stood inside a character of a converted page comes
    // after that character. Empty for an empty cut that points nowhere, and
    // the value itself once the body is discarded.
    std::string WithSpaces(std::string_view value) const;

    // Frees the body when no value will be asked for with its spaces.
    void DiscardBody();

private:
    std::string body_;
    std::string text_;
    bool converted_ = false;
};

// The page text alone.
std::string BuildPageText(std::string_view body);

}  // namespace wr745n
