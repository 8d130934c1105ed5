// The router's address names a host and nothing else. An address that
// would, once it stands in a URL, send the request to another host or
// port, or change what the request asks for, reaches no server at all:
// routers listen on 127.0.0.1 and 127.0.0.2 port 80 and on 127.0.0.1 port
// 8080, and none of them may see a single request. A proxy named in the
// environment is not used either.
#include <cstdlib>

#include "export_table.h"
#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

const std::string kOtherRouter = "127.0.0.2";

const char* const kHostileAddresses[] = {
    // another host behind user information
    "127.0.0.3@127.0.0.1",
    "admin:admin@127.0.0.1",
    "@127.0.0.1",
    // another port
    "127.0.0.1:8080",
    "127.0.0.1:80@127.0.0.2",
    // a path, query or fragment of its own
    "127.0.0.1/",
    "127.0.0.1/userRpm/SysRebootRpm.htm",
    "127.0.0.1?x=1",
    "127.0.0.1#x",
    // tricks that parsers read differently
    "127.0.0.3/@127.0.0.1",
    "127.0.0.3\\@127.0.0.1",
    "127.0.0.3#@127.0.0.1",
    "127.0.0.3?@127.0.0.1",
    "127.0.0.3%40127.0.0.1",
    "127.0.0.1%2f",
    "127.0.0.1%00",
    // a whole URL
    "http://127.0.0.1",
    "http://127.0.0.1:8080/",
    "//127.0.0.2",
    // IPv6 literals, which the router address never is
    "[::ffff:127.0.0.1]",
    "[127.0.0.1]",
    // header and request injection
    "127.0.0.1\r\nHost: 127.0.0.2",
    "127.0.0.1\nX: y",
    "127.0.0.1 HTTP/1.1",
    "127.0.0.1\t",
    " 127.0.0.1",
    "127.0.0.1\x7f",
    // numeric forms other than the plain dotted one, which resolvers read
    // as 127.0.0.1 or 127.0.0.2
    "2130706433",
    "0x7f000001",
    "017700000001",
    "127.1",
    "127.0.1",
    "0177.1",
    "0x7f.0.0.1",
    "0X7F.0.0.1",
    "0177.0.0.1",
    "127.0.0.01",
    "127.000.000.001",
    "127.0.0.0x1",
    "127.0.0.02",
    "0x7F.0x0.0.01",
    "127.1.",
    // nothing at all
    "",
};

class AddressForms : public RouterTest {
protected:
    void SetUp() override {
        emulator::EmulatorOptions options;
        options.routers = {{kAddress, {}}, {kOtherRouter, {}}};
        StartRouter(std::move(options));
        emulator::EmulatorOptions other_port;
        other_port.port = 8080;
        other_port_ = std::make_unique<emulator::Emulator>(std::move(other_port));
        std::string error;
        ASSERT_TRUE(other_port_->Start(&error)) << error;
    }

    std::vector<std::string> EveryRequestSeen() const {
        std::vector<std::string> seen;
        for (const auto* server : {router.get(), other_port_.get()}) {
            for (const auto& request : server->Requests())
                seen.push_back(request.router + " " + request.target);
        }
        return seen;
    }

    std::unique_ptr<emulator::Emulator> other_port_;
};

TEST_F(AddressForms, AddressesThatAreNoPlainHostReachNoServer) {
    for (const char* address : kHostileAddresses) {
        SCOPED_TRACE(::testing::PrintToString(std::string(address)));
        for (const auto& entry : AllExports()) {
            SCOPED_TRACE(entry.name);
            Outputs outputs;
            const int result = entry.call(plugin(), address, kUser, kPassword, outputs);
            Outputs untouched;
            if (entry.role == Role::Detection) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(outputs.FlagByte(), 0);
            } else {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(outputs.Describe(), untouched.Describe());
            }
        }
        EXPECT_EQ(EveryRequestSeen(), std::vector<std::string>{});
    }
    // The same servers do answer a plain address, also with the one trailing
    // dot that a fully qualified form carries.
    std::string ssid;
    EXPECT_EQ(plugin().GetWifiSSID(kOtherRouter, kUser, kPassword, &ssid), 0);
    EXPECT_EQ(plugin().GetWifiSSID(kOtherRouter + ".", kUser, kPassword, &ssid), 0);
    EXPECT_EQ(EveryRequestSeen(), (std::vector<std::string>{kOtherRouter + " " + kNetworkPage,
                                                            kOtherRouter + " " + kNetworkPage}));
}

TEST_F(AddressForms, ProxiesNamedInTheEnvironmentAreNotUsed) {
    const char* const variables[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* variable : variables) setenv(variable, "http://127.0.0.2:80", 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");

    std::string ssid;
    const int result = plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid);
    for (const char* variable : variables) unsetenv(variable);

    EXPECT_EQ(result, 0);
    // Sent straight to the router, with a plain path as its target.
    EXPECT_EQ(EveryRequestSeen(), std::vector<std::string>{kAddress + " " + kNetworkPage});
}

}  // namespace
}  // namespace wr745n::testing
