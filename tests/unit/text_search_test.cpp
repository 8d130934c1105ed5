#include <gtest/gtest.h>

#include <string>

#include "text/text_search.h"

namespace wr745n {
namespace {

// A page-sized text of filler that holds the needles' first and last bytes
// everywhere but never a needle, so the vector filter has to reject many
// candidates before the real one.
std::string Filler(size_t size) {
    std::string text;
    while (text.size() < size) text += "vary=newArrax;u-8 UTF-9\r\n";
    text.resize(size);
    return text;
}

TEST(FindText, AgreesWithStringFindAtEveryOffset) {
    const std::string needle = "varx=newArray";
    // Offsets around the 16-, 32- and 64-byte blocks and at the text's end,
    // where the vector loop hands over to the byte-wise one.
    for (const size_t size : {13u, 40u, 100u, 300u}) {
        for (size_t at = 0; at + needle.size() <= size; ++at) {
            std::string text = Filler(size);
            text.replace(at, needle.size(), needle);
            EXPECT_EQ(FindText(text, needle), std::string(text).find(needle)) << size << " " << at;
        }
    }
}

TEST(FindText, EdgeCases) {
    const std::string filler = Filler(200);
    EXPECT_EQ(FindText(filler, "varx=newArray"), std::string_view::npos);
    EXPECT_EQ(FindText("short", "longer than the text"), std::string_view::npos);
    EXPECT_EQ(FindText("abc", ""), 0u);
    EXPECT_EQ(FindText(filler + "x", "x"), filler.find('x'));
    // Only the first of several occurrences counts.
    EXPECT_EQ(FindText(filler + "aXa" + filler + "aXa", "aXa"), filler.size());
}

TEST(FindEither, FindsTheFirstOfBothSpellings) {
    const std::string filler = Filler(500);
    struct Case {
        std::string text;
        size_t found;
    } const cases[] = {
        {filler, std::string_view::npos},
        {filler + "UTF-8", filler.size()},
        {"utf-8" + filler, 0},
        {filler.substr(0, 70) + "UTF-8" + filler + "utf-8", 70},
        {filler + "Utf-8uTF-8", std::string_view::npos},  // letter case counts
    };
    for (const Case& c : cases) EXPECT_EQ(FindEither(c.text, "utf-8", "UTF-8"), c.found);
    // Spellings that share fewer than two bytes, or differ in length.
    EXPECT_EQ(FindEither(filler + "xy" + "ab", "ab", "xy"), filler.size());
    EXPECT_EQ(FindEither(filler + "abc", "abc", "Q"), filler.size());
}

}  // namespace
}  // namespace wr745n
