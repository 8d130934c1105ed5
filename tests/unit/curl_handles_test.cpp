#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>
#include <utility>
#include <vector>

#include "http/curl_handles.h"

namespace wr745n {
namespace {

// Under the sanitizer and Valgrind runs a handle freed twice, or never,
// fails this test.
TEST(CurlHolder, EachHandleIsFreedOnceWhateverMoves) {
    CurlUrl first(curl_url());
    CurlUrl second(curl_url());
    ASSERT_TRUE(first && second);
    CURLU* const kept = first.get();

    second = std::move(first);  // the second handle is freed here
    EXPECT_EQ(second.get(), kept);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from holder is empty

    CurlUrl third(std::move(second));
    EXPECT_EQ(third.get(), kept);
    EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move)

    third.reset();
    EXPECT_FALSE(third);
}

TEST(CurlHeaderList, KeepsItsLinesInOrder) {
    CurlHeaderList list;
    EXPECT_EQ(list.get(), nullptr);
    ASSERT_TRUE(list.Append("Authorization:Basic YWRtaW46YWRtaW4="));
    ASSERT_TRUE(list.Append("Accept:"));
    std::vector<std::string> lines;
    for (const curl_slist* line = list.get(); line != nullptr; line = line->next) {
        lines.emplace_back(line->data);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Authorization:Basic YWRtaW46YWRtaW4=", "Accept:"}));
}

}  // namespace
}  // namespace wr745n
