#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "http/page_text.h"

namespace wr745n {
namespace {

// The page text between its first two double quotes, as a cut of it.
std::string_view FirstQuoted(const PageText& page) {
    const std::string_view text = page.text();
    const size_t open = text.find('"');
    const size_t close = text.find('"', open + 1);
    return text.substr(open + 1, close - open - 1);
}

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(PageText, EndsEveryLineWithCrLfAndDropsSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\r\nb\r\r\n"},  // a CR before the LF stays in the line
        {"a\nlast", "a\r\nlast\r\n"},      // a last line without LF still gets CR LF
        {"var statusPara = new Array(\n", "varstatusPara=newArray(\r\n"},
        {"tab\tstays  here", "tab\tstayshere\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"", ""},
        {"    ", "\r\n"},
        {std::string("nul\0byte\n", 9), std::string("nul\0byte\r\n", 10)},
    };
    for (const auto& [body, text] : cases) EXPECT_EQ(BuildPageText(body), text) << body;
}

TEST(PageText, LongBodiesKeepEveryByteInOrder) {
    // Longer than one word, with specials at every offset of the fast path.
    std::string body, expected;
    for (int i = 0; i < 300; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        body += c;
        expected += c;
        if (i % 7 == 3) body += ' ';
        if (i % 11 == 5) {
            body += '\n';
            expected += "\r\n";
        }
    }
    EXPECT_EQ(BuildPageText(body), expected + "\r\n");
}

TEST(PageText, LongRunsAndCrowdedSpacesAndLineFeeds) {
    // Runs far longer than one vector copy, then spaces and line feeds side
    // by side, over several kilobytes.
    std::string body, expected;
    for (int i = 0; i < 200; ++i) {
        const std::string run(static_cast<size_t>(i % 90), static_cast<char>('A' + i % 26));
        body += run + "  \n \n\n" + run + " ";
        expected += run + "\r\n\r\n\r\n" + run;
    }
    EXPECT_EQ(BuildPageText(body), expected + "\r\n");
}

TEST(PageText, Utf8PagesBecomeCodePage936) {
    // "无线" in UTF-8 on a page that declares its charset with spaces around '='.
    const std::string page = "<meta charset = utf-8>\n\xE6\x97\xA0\xE7\xBA\xBF\n";
    EXPECT_EQ(BuildPageText(page), "<metacharset=utf-8>\r\n\xCE\xDE\xCF\xDF\r\n");
    EXPECT_EQ(BuildPageText("UTF-8 \xE6\x97\xA0"), "UTF-8\xCE\xDE\r\n");
}

TEST(PageText, OtherPagesKeepTheirBytes) {
    const std::string gbk = "\xCE\xDE\xCF\xDF\xff\x80\n";
    EXPECT_EQ(BuildPageText(gbk), "\xCE\xDE\xCF\xDF\xff\x80\r\n");
    // Case matters: "Utf-8" is no mention.
    EXPECT_EQ(BuildPageText("Utf-8 \xCE\xDE"), "Utf-8\xCE\xDE\r\n");
}

TEST(PageText, BrokenUtf8AndUnmappableCharactersBecomeQuestionMarks) {
    // A stray byte and an emoji GBK lacks are one '?' each; each byte of a
    // sequence cut short by the line end is one '?'.
    EXPECT_EQ(BuildPageText("utf-8 \xFF x \xF0\x9F\x98\x80 \xE6\x97"), "utf-8?x???\r\n");
}

TEST(PageText, LargeUtf8PagesConvertWholeAcrossEveryPiece) {
    // Far more than one piece of the conversion, with characters of two and
    // three bytes and stray bytes landing on every boundary.
    const std::string body =
        "<meta charset=utf-8>\n" + Repeated("\xE6\x97\xA0 \xC2\xB7\xFF x", 9000);
    EXPECT_EQ(BuildPageText(body),
              "<metacharset=utf-8>\r\n" + Repeated("\xCE\xDE\xA1\xA4?x", 9000) + "\r\n");
}

TEST(PageText, WithSpacesGivesWhatStoodBetweenTheCharactersAroundTheValue) {
    const std::string utf8 = "<meta charset=utf-8>\n";
    struct Case {
        const char* what;
        std::string body;
        std::string held;  // the first quoted value with its spaces
    };
    const Case cases[] = {
        {"inner space", "var a = new Array(\n\"Cafe Guest\",\n", "Cafe Guest"},
        {"leading, trailing and runs", "\"  Cafe   Guest  \",\n", "  Cafe   Guest  "},
        {"only spaces: empty in the page text", "x,\n\"   \",\n", "   "},
        {"empty", "\"\",\n", ""},
        {"spaces outside the quotes are not the value's", "  \" a \"  ,  \n", " a "},
        {"a line break inside keeps the text's CR LF", "\"a \n b\"\n", "a \r\n b"},
        {"a CR of the page stays where it was", "\"a \r \"\n", "a \r "},
        {"last line without a line feed", "\"p w\"   ", "p w"},
        {"UTF-8 page, converted with its spaces", utf8 + "\" \xE6\x97\xA0 \xE7\xBA\xBF \"\n",
         " \xCE\xDE \xCF\xDF "},
        {"UTF-8 page: a space inside a character comes after it", utf8 + "\"\xE6 \x97\xA0x\"\n",
         "\xCE\xDE x"},
        {"UTF-8 page: a stray byte and an unmappable character",
         utf8 + "\"\xFF a \xF0\x9F\x98\x80 b\"\n", "? a ? b"},
        {"UTF-8 page: a character that converts to nothing keeps the spaces around it",
         utf8 + "\"a \xF3\xA0\x80\x81 b\"\n", "a  b"},
        {"UTF-8 page: a value far behind the first pieces",
         utf8 + Repeated("\xE6\x97\xA0 ", 5000) + "\"\xE6\x97\xA0 \xC2\xB7 z\"\n",
         "\xCE\xDE \xA1\xA4 z"},
        {"GBK page, bytes as they are", "\"\xCE\xDE \xCF\xDF\"\n", "\xCE\xDE \xCF\xDF"},
    };
    for (const Case& c : cases) {
        const PageText page(c.body);
        EXPECT_EQ(page.WithSpaces(FirstQuoted(page)), c.held) << c.what;
    }
}

TEST(PageText, WithSpacesAtTheTextsEdgesAndForCutsWithoutAPlace) {
    const PageText page("  ab  \ncd \"e f");
    const std::string_view text = page.text();                // "ab\r\ncd\"ef\r\n"
    EXPECT_EQ(page.WithSpaces(text.substr(0, 2)), "  ab  ");  // nothing before the first character
    EXPECT_EQ(page.WithSpaces(text.substr(text.find('"') + 1)), "e f\r\n");  // up to the end
    EXPECT_EQ(page.WithSpaces(text.substr(text.size())), "");
    EXPECT_EQ(page.WithSpaces(std::string_view()), "");  // a cut that fell outside the text

    PageText without_body("\"a b\"\n");
    without_body.DiscardBody();
    EXPECT_EQ(without_body.WithSpaces(FirstQuoted(without_body)), "ab");
}

}  // namespace
}  // namespace wr745n
