// The program's options and the numbering of router addresses.
#include <gtest/gtest.h>

#include "command_line.h"

namespace wr745n::emulator {
namespace {

TEST(CommandLine, RouterAddressesSkipNetworkAndBroadcastNumbers) {
    EXPECT_EQ(NextRouterAddress("127.0.1.1"), "127.0.1.2");
    EXPECT_EQ(NextRouterAddress("127.0.1.254"), "127.0.2.1");
    EXPECT_EQ(NextRouterAddress("127.0.255.254"), "127.1.0.1");
    EXPECT_EQ(NextRouterAddress("localhost"), "");
}

TEST(CommandLine, DefaultsAndManyRouters) {
    std::string error;
    auto single = ParseCommandLine({}, &error);
    ASSERT_TRUE(single) << error;
    ASSERT_EQ(single->emulator.routers.size(), 1u);
    EXPECT_EQ(single->emulator.routers[0].address, "127.0.0.1");
    EXPECT_EQ(single->emulator.port, 80);
    EXPECT_EQ(single->emulator.user, "admin");

    auto many = ParseCommandLine(
        {"--routers", "300", "--latency-ms", "20", "--failure-rate", "0.25"}, &error);
    ASSERT_TRUE(many) << error;
    const auto& routers = many->emulator.routers;
    ASSERT_EQ(routers.size(), 300u);
    EXPECT_EQ(routers.front().address, "127.0.1.1");
    EXPECT_EQ(routers[254].address, "127.0.2.1");
    EXPECT_NE(routers[0].state.firmware, routers[1].state.firmware);
    EXPECT_EQ(many->emulator.latency, std::chrono::milliseconds(20));
    EXPECT_DOUBLE_EQ(many->emulator.failure_rate, 0.25);
}

TEST(CommandLine, RefusesBadUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "http"},
        {"--routers", "0"},
        {"--failure-rate", "2"},
        {"--listen", "example"},
        {"--password-file", "/nonexistent/password"},
        {"--latency-ms"},
        {"--verbose", "1"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace wr745n::emulator
