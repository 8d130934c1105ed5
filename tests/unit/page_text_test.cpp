#include <gtest/gtest.h>

#include "http/page_text.h"

namespace wr745n {
namespace {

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

}  // namespace
}  // namespace wr745n
