// The tool's text functions for terminals, spreadsheets and JSON, on texts
// the router cannot deliver through GBK (C1 controls, broken UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "output/json_writer.h"
#include "output/visible_text.h"

namespace wr745n::ctl {
namespace {

using namespace std::string_literals;

TEST(VisibleText, ControlsBecomeEscapesAndNothingElseChanges) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Office \xE5\x8A\x9E\xE5\x85\xAC", "Office \xE5\x8A\x9E\xE5\x85\xAC"},
        {"a\tb", "a\tb"},  // TAB stays
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"up\rover\n\b", "up\\x0dover\\x0a\\x08"},
        {"nul\0!"s, "nul\\x00!"},
        {"del\x7f", "del\\x7f"},
        {"\xC2\x9B"
         "2J \xC2\x80 \xC2\x9F",
         "\\x9b2J \\x80 \\x9f"},                              // C1: CSI, first, last
        {"\xC2\xA0 \xC2\x7F", "\xC2\xA0 \xEF\xBF\xBD\\x7f"},  // no C1; a broken pair
        {"a\\x1b", "a\\\\x1b"},  // a backslash from the router never starts an escape
        {"\xFF\xE5\x8A", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(VisibleText(c.text), c.shown);
    }
}

TEST(SpreadsheetText, FormulaStartsGetAQuote) {
    struct Case {
        std::string text;
        std::string cell;
    };
    const Case cases[] = {
        {"=1+2", "'=1+2"}, {"+1", "'+1"},      {"-1", "'-1"},       {"@A1", "'@A1"},
        {"\tx", "'\tx"},   {"\rx", "'\\x0dx"}, {"a=b", "a=b"},      {" =1", " =1"},
        {"", ""},          {"1-2", "1-2"},     {"\x1b=", "\\x1b="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(SpreadsheetText(c.text), c.cell);
    }
}

TEST(JsonString, C1ControlsAreEscapedLikeC0) {
    EXPECT_EQ(JsonString("\xC2\x9B"
                         "2J\x1b\xC2\xA0"),
              "\"\\u009B2J\\u001B\xC2\xA0\"");
}

}  // namespace
}  // namespace wr745n::ctl
