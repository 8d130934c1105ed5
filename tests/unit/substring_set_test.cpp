/*
 * Checks ContainsEach, which tells for each of a list of needles whether it occurs in a text,
 * against std::string_view::find asked once per needle. The first test compares a table of
 * hand-picked edge cases with ContainsEach and with OneByOne, the reference. The second has no
 * table: it builds random texts and needles and requires both to give the same answers in the same
 * order.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/substring_set.h"

namespace wr745n {
namespace {

// The answer at index i belongs to needles[i], so duplicates each get their own entry. An empty
// needle is found in every text, the empty one included, because find("") returns 0.
std::vector<bool> OneByOne(std::string_view text, const std::vector<std::string_view>& needles) {
    std::vector<bool> found;
    for (const std::string_view needle : needles) {
        found.push_back(text.find(needle) != std::string_view::npos);
    }
    return found;
}

TEST(ContainsEach, AnswersLikeFindForEachNeedle) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string_view> needles;
        // One entry per needle, in the needles' order; a result of another length fails the
        // comparison too.
        std::vector<bool> found;
    };
    const Case cases[] = {
        {"empty needle in a text", "abc", {"", "x"}, {true, false}},
        {"empty needle in the empty text", "", {"", "a"}, {true, false}},
        {"no needles", "abc", {}, {}},
        {"overlapping occurrences",
         "ababa",
         {"aba", "bab", "abab", "baba", "abba"},
         {true, true, true, true, false}},
        {"prefixes and suffixes of one another",
         "xabcx",
         {"abc", "ab", "bc", "c", "abcd", "zabc"},
         {true, true, true, true, false, false}},
        {"duplicates answer alike",
         "one two",
         {"two", "six", "two", "six", ""},
         {true, false, true, false, true}},
        // After "she" the automaton must fall back to "he" and go on to "hers".
        {"found only through a fallback",
         "ushers",
         {"he", "she", "his", "hers"},
         {true, true, false, true}},
        {"a mismatch after a long partial match",
         "aaaab",
         {"aaaaa", "aaab", "ab", "b"},
         {false, true, true, true}},
        {"needle longer than the text", "ab", {"abc", "ab"}, {false, true}},
        {"needle at the very end", "00-1A-2B-3C-4D-05", {"4D-05", "4D-06"}, {true, false}},
        {"bytes above 0x7F and NUL",
         "a\xCE\xDE\0b"s,
         {"\xCE\xDE", "\xDE\0b"s, "\xDE\xCE", "\0"s},
         {true, true, false, true}},
        {"letter case counts", "00-1a-2b", {"00-1A-2B", "00-1a-2b"}, {false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsEach(c.text, c.needles), c.found) << c.what;
        EXPECT_EQ(OneByOne(c.text, c.needles), c.found) << c.what;  // the table itself is right
    }
}

// Small alphabets make deep partial matches and long fallback chains common.
TEST(ContainsEach, AgreesWithFindOnRandomTexts) {
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(745);
    for (int round = 0; round < 300; ++round) {
        // Cycles through 1 to 4 letters: round 0 uses only 'a', round 3 uses 'a' to 'd', round 4
        // only 'a' again.
        const char alphabet_size = static_cast<char>(1 + round % 4);
        const auto random_text = [&](size_t max_size) {
            // The size is drawn from 0 to max_size inclusive, so empty texts and empty needles
            // turn up as well.
            std::string text(random() % (max_size + 1), 'a');
            for (char& c : text) c = static_cast<char>('a' + random() % alphabet_size);
            return text;
        };
        const std::string text = random_text(200);
        std::vector<std::string> owned;
        for (int i = 0; i < 40; ++i) owned.push_back(random_text(8));
        // Some taken from the text itself, so that many are found.
        for (int i = 0; i < 10 && !text.empty(); ++i) {
            // The guard in the loop head keeps this from dividing by zero on an empty text. Here
            // at is at most size - 1, and substr cuts a piece of 0 to 9 bytes short at the text's
            // end.
            const size_t at = random() % text.size();
            owned.push_back(text.substr(at, random() % 10));
        }
        // Taken only once owned is complete: a push_back that reallocates moves the strings, and
        // views of short ones, which may be stored inside the string object, would then dangle.
        const std::vector<std::string_view> needles(owned.begin(), owned.end());
        ASSERT_EQ(ContainsEach(text, needles), OneByOne(text, needles)) << text;
    }
}

}  // namespace
}  // namespace wr745n
