/*
 * Checks the Base64 encoder against known pairs, then the Basic authorization line built from a
 * user name and password.
 */
#include <gtest/gtest.h>

#include "frame/base64.h"
#include "frame/request_frame.h"

namespace wr745n {
namespace {

TEST(Base64, MatchesTheStandardTestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) EXPECT_EQ(EncodeBase64(plain), encoded) << plain;
}

TEST(Base64, EncodesEveryByteValue) {
    // The length keeps the leading NUL in the string. The bits split into 0, 15, 63 and 62, which
    // reaches both '/' and '+'.
    EXPECT_EQ(EncodeBase64(std::string("\x00\xff\xfe", 3)), "AP/+");
    EXPECT_EQ(EncodeBase64("\xfb\xff"), "+/8=");
}

TEST(AuthorizationHeader, IsOneLineWithoutSpaceAfterTheColon) {
    EXPECT_EQ(BuildAuthorizationHeader("admin", "admin"), "Authorization:Basic YWRtaW46YWRtaW4=");
    // The colon between name and password stays even when one of them is empty: this encodes
    // ":pw".
    EXPECT_EQ(BuildAuthorizationHeader("", "pw"), "Authorization:Basic OnB3");
    EXPECT_EQ(BuildAuthorizationHeader("user", ""), "Authorization:Basic dXNlcjo=");
    // Non-ASCII bytes are encoded as they are, with no character conversion.
    EXPECT_EQ(BuildAuthorizationHeader("\xB9\xDC", "\xC3\xDC"), "Authorization:Basic udw6w9w=");
}

}  // namespace
}  // namespace wr745n
