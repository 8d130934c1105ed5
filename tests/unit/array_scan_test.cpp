/*
 * Pins down how fields are cut out of a page's array text by counting commas after a marker, and
 * how the cut text is then read as a number or a flag. The scanner does not parse quotes or
 * brackets, so several cases record results that look odd but follow from the counting. A cut may
 * keep its leading CR LF, which the number and flag readers skip.
 */
#include <gtest/gtest.h>

#include "scan/array_scan.h"
#include "text/field_values.h"

namespace wr745n {
namespace {

constexpr char kMarker[] = "varx=newArray";

// The field's numbers are the start comma, the end comma, the characters to skip from the start
// comma, and the amount taken off the distance between the commas to get the length. Commas count
// from 0 after the marker. For {0, 1, 4, 5} and ,CR LF"abc", the distance is 8, so the cut starts
// 4 on and is 3 long: abc.
struct ScanCase {
    const char* what;
    std::string text;
    FieldRequest field;
    // Empty optional: the marker was not found. Empty text: it was found, but the commas gave no
    // field.
    std::optional<std::string> raw;
};

TEST(ScanArrayField, CutsFieldsByCommaNumber) {
    const ScanCase cases[] = {
        {"quoted element on its own line",
         "varx=newArray(\r\n1,\r\n\"abc\",\r\n2);\r\n",
         {0, 1, 4, 5},
         "abc"},
        {"number on its own line", "varx=newArray(\r\n1,\r\n7,\r\n", {0, 1, 1, 1}, "\r\n7"},
        {"only the first marker counts",
         "varx=newArray(a,\r\n\"one\",\r\nvarx=newArray(b,\r\n\"two\",",
         {0, 1, 4, 5},
         "one"},
        {"commas before the marker are not counted",
         "a,b,c,varx=newArray(\r\n\"v\",\r\n\"w\",",
         {0, 1, 4, 5},
         "w"},
        {"a quoted comma shifts later fields",
         "varx=newArray(\r\n\"a,b\",\r\n\"c\",",
         {1, 2, 4, 5},
         "c"},
        {"too few commas give the empty text", "varx=newArray(\r\n1,\r\n2", {1, 2, 1, 1}, ""},
        {"marker at the very end", "varx=newArray", {0, 1, 1, 1}, ""},
        {"quoted element on the start comma's line loses two characters",
         "varx=newArray(0,\"value\",\r\n",
         {0, 1, 4, 5},
         "lue"},
        {"commas after the array still count",
         "varx=newArray(1);\r\nvary=(2,\r\n\"z\",",
         {0, 1, 4, 5},
         "z"},
        {"field running past the end is cut", "varx=newArray(,ab,", {0, 1, 1, -100}, "ab,"},
        {"an end comma equal to the start comma is never stored",
         "varx=newArray(,ab,",
         {0, 0, 1, 1},
         ""},
        {"empty page", "", {0, 1, 1, 1}, std::nullopt},
        {"missing marker", "vary=newArray(1,2,3)", {0, 1, 1, 1}, std::nullopt},
        {"case matters", "VARX=newArray(1,2,3)", {0, 1, 1, 1}, std::nullopt},
    };
    for (const ScanCase& c : cases) {
        const auto raw = ScanArrayField(c.text, kMarker, c.field);
        ASSERT_EQ(raw.has_value(), c.raw.has_value()) << c.what;
        if (raw) {
            EXPECT_EQ(std::string(*raw), *c.raw) << c.what;
        }
    }
}

TEST(ScanArrayField, SeveralFieldsInOnePassMatchSeparateScans) {
    const std::string text = "varx=newArray(\r\n0,\r\n\"a\",\r\n\"b,c\",\r\n3,\r\n";
    // The comma inside "b,c" is number 2, so the second field must run from 1 to 3 to hold the
    // whole element. The last asks for comma 9, which does not exist, and gives the empty text.
    const FieldRequest fields[] = {{0, 1, 4, 5}, {1, 3, 1, 2}, {3, 4, 1, 1}, {2, 9, 1, 1}};
    std::string_view raw[4];
    ASSERT_TRUE(ScanArrayFields(text, kMarker, fields, raw));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(raw[i], *ScanArrayField(text, kMarker, fields[i])) << i;
}

TEST(ScanArrayField, FarCommasCountLikeNearOnes) {
    std::string text = "varx=newArray(";
    for (int i = 0; i < 150; ++i) text += std::to_string(i) + ",";
    // Element i is followed by comma i, so the text between commas 99 and 100 is element 100.
    EXPECT_EQ(*ScanArrayField(text, kMarker, {99, 100, 1, 1}), "100");
    EXPECT_EQ(*ScanArrayField(text, kMarker, {149, 150, 1, 1}), "");  // comma 150 is never reached
}

TEST(ReadDecimal, ReadsAsAtoiDoes) {
    // The two largest values show the narrowing: 4294967297 is 2^32 + 1 and keeps 1 in its low 32
    // bits, while the longer one stops at the largest long, whose low 32 bits are all ones, or -1.
    const std::pair<const char*, int> cases[] = {
        {"\r\n7", 7},
        {"  -12x", -12},
        {"+5", 5},
        {"", 0},
        {"abc", 0},
        {"\r\n", 0},
        {"1 2", 1},
        {"- 1", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"4294967297", 1},  // like glibc: read as a long, then narrowed
        {"99999999999999999999999", -1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadDecimal(text), value) << text;
    EXPECT_TRUE(ReadFlag("\r\n1"));
    // Only the number 1 is true; other nonzero numbers are not.
    for (const char* text : {"0", "2", "-1", "", "on", "11"}) EXPECT_FALSE(ReadFlag(text)) << text;
}

}  // namespace
}  // namespace wr745n
