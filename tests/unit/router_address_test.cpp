#include <gtest/gtest.h>

#include "common/router_address.h"
#include "http/form_encoding.h"

namespace wr745n {
namespace {

TEST(RouterAddress, HostNamesAndDottedAddressesAreUsable) {
    for (const char* address : {"127.0.0.1", "router.lan", "localhost", "r-1_a", "10"}) {
        EXPECT_TRUE(IsUsableRouterAddress(address)) << address;
    }
}

TEST(RouterAddress, AnythingThatCouldRedirectARequestIsRefused) {
    for (const char* address :
         {"", "127.0.0.1:8080", "user@127.0.0.1", "127.0.0.1/x?", "127.0.0.1#f", "[::1]",
          "127.0.0.1\\x", "127.0.0.1%2f", "127.0.0.1 ", " 127.0.0.1", "127.0.0.1\r\nHost: x",
          "a\tb", "a\x7f", "127.0.0.1?q"}) {
        EXPECT_FALSE(IsUsableRouterAddress(address)) << address;
    }
}

TEST(RouterAddress, TheProblemNamesTheFirstOffendingByte) {
    struct Case {
        const char* address;
        AddressProblem problem;
        char byte;
    };
    const Case cases[] = {
        {"", AddressProblem::Empty, 0},
        {"router.lan", AddressProblem::None, 0},
        {"a/b c", AddressProblem::UrlPunctuation, '/'},
        {"a b/c", AddressProblem::SpaceOrControl, ' '},
        {"10.0.0.1\x7f:80", AddressProblem::SpaceOrControl, '\x7f'},
    };
    for (const auto& c : cases) {
        const AddressCheck check = FindAddressProblem(c.address);
        EXPECT_EQ(check.problem, c.problem) << c.address;
        EXPECT_EQ(check.byte, c.byte) << c.address;
    }
}

TEST(FormEncoding, KeepsUnreservedBytesAndEscapesEveryOtherByte) {
    EXPECT_EQ(EncodeFormValue("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(EncodeFormValue("a b+c&d=e%f/g?"), "a%20b%2Bc%26d%3De%25f%2Fg%3F");
    EXPECT_EQ(EncodeFormValue(std::string("\x00\xff\xB1", 3)), "%00%FF%B1");
    EXPECT_EQ(EncodeFormValue(""), "");
}

}  // namespace
}  // namespace wr745n
