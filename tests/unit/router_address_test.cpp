#include <gtest/gtest.h>

#include "common/router_address.h"
#include "http/form_encoding.h"

namespace wr745n {
namespace {

TEST(RouterAddress, HostNamesAndDottedAddressesAreUsable) {
    for (const char* address :
         {"127.0.0.1", "router.lan", "localhost", "r-1_a", "0.0.0.0", "255.255.255.255",
          "192.168.1.10", "127.0.0.1.", "router.lan.",
          // last labels that are no number
          "1e3", "10.0.0.1a", "192.168.1.x", "0x7g", "host.0x1g", "10-0-0-1"}) {
        EXPECT_TRUE(IsUsableRouterAddress(address)) << address;
    }
}

// Resolvers read an address that ends in a number as IPv4 in many forms;
// only four plain decimal numbers are taken.
TEST(RouterAddress, NumericAddressesOnlyInThePlainDottedForm) {
    for (const char* address :
         {"10", "2130706433", "127.1", "127.0.1", "1.2.3.4.5", "router.10", "a.b.c.1",
          // leading zeros, read as octal
          "010.0.0.1", "0177.0.0.1", "192.168.001.010", "127.0.0.01", "00.0.0.0", "08.0.0.1",
          // hexadecimal, either case of x, and a bare 0x
          "0x7f.0.0.1", "0X7f.0.0.1", "0x7f000001", "127.0.0.0x1", "1.2.3.0x", "router.0XFF",
          // out of range, or empty parts
          "256.0.0.1", "1.2.3.1000", "1..2.3", ".1.2.3", "127.1.", "2130706433."}) {
        EXPECT_FALSE(IsUsableRouterAddress(address)) << address;
    }
}

// The trailing dot the rule ignores is dropped from a numeric address, which a
// resolver would otherwise look up as a name; host names keep theirs.
TEST(RouterAddress, TheUrlHostDropsTheDotOfANumericAddressOnly) {
    const struct {
        const char* address;
        const char* host;
    } cases[] = {
        {"127.0.0.1.", "127.0.0.1"},  {"127.0.0.1", "127.0.0.1"}, {"router.lan.", "router.lan."},
        {"router.lan", "router.lan"}, {"1.2.3.4..", "1.2.3.4.."}, {".", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(RouterHost(c.address), c.host) << c.address;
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
