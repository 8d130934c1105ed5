// Login, unknown paths, the start page, the request log and page overrides.
#include <gtest/gtest.h>

#include "emulator_fixture.h"
#include "raw_socket.h"

namespace wr745n::emulator::testing {
namespace {

using HttpBasics = EmulatorTest;

// Checks the HTTP side of the emulator: login, page lookup, the request log, page overrides and
// starting on an occupied address. Most tests use the emulator the fixture has already started and
// send requests through Get; raw sockets serve where exact header lines matter. Page content is
// read from the state at each request, so a changed model shows at once without a restart. Login
// comes before the lookup of an overridden page, and ClearFaults removes overrides too.
TEST_F(HttpBasics, StartPageNamesTheModel) {
    auto reply = Get("/");
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("TL-WR745N"), std::string::npos);

    emulator().Mutate([](RouterState& state) { state.model = "TL-WR740N"; });
    EXPECT_EQ(Get("/").body.find("TL-WR745N"), std::string::npos);
}

TEST_F(HttpBasics, RefusesWrongOrMissingCredentials) {
    struct Case {
        const char* auth;
        int status;
    };
    // An empty string makes Get leave the header out, so the last case tests a missing login. The
    // others vary the password, the scheme and the encoding.
    const Case cases[] = {
        {"Basic YWRtaW46YWRtaW4=", 200},  // admin:admin
        {"Basic YWRtaW46d3Jvbmc=", 401},  // admin:wrong
        {"Basic YWRtaW46", 401},          // admin:
        {"Bearer YWRtaW46YWRtaW4=", 401}, {"Basic not base64!", 401}, {"", 401},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get("/userRpm/StatusRpm.htm", "127.0.0.1", c.auth).status, c.status) << c.auth;
    }
    // Reply has no headers, so the login challenge can be seen only in the raw answer.
    auto raw = SendRaw("127.0.0.1", "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(raw.received.find("401"), std::string::npos);
    EXPECT_NE(raw.received.find("WWW-Authenticate: Basic"), std::string::npos);
}

// Replaces the emulator that SetUp started. The old one is destroyed by the assignment in
// StartWith before the new one starts, which frees the port they share.
TEST_F(HttpBasics, CredentialsComeFromTheOptions) {
    EmulatorOptions options;
    options.user = "root";
    options.password = "";
    StartWith(options);
    EXPECT_EQ(Get("/", "127.0.0.1", "Basic cm9vdDo=").status, 200);  // root:
    EXPECT_EQ(Get("/").status, 401);
}

TEST_F(HttpBasics, UnknownPathsAndOtherMethods) {
    EXPECT_EQ(Get("/userRpm/Nothing.htm").status, 404);
    // Paths are matched with upper and lower case kept apart.
    EXPECT_EQ(Get("/userRpm/statusrpm.htm").status, 404);
    httplib::Client client("127.0.0.1", 80);
    // The login is needed here, or a 401 could hide the 405.
    httplib::Headers auth{{"Authorization", "Basic YWRtaW46YWRtaW4="}};
    auto posted =
        client.Post("/userRpm/StatusRpm.htm", auth, "x=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
}

TEST_F(HttpBasics, RecordsTargetAndHeaderLinesAsReceived) {
    const std::string target = "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
    auto raw = SendRaw(
        "127.0.0.1", "GET " + target +
                         " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization:Basic YWRtaW46YWRtaW4=\r\n"
                         "Connection: close\r\n\r\n");
    ASSERT_NE(raw.received.find("200 OK"), std::string::npos);
    Get("/nowhere.htm");

    auto requests = emulator().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].router, "127.0.0.1");
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, target);
    // The lines keep their order and spacing. kAdminAuth has no space after the colon, which a
    // header rebuilt from parsed parts would probably not reproduce.
    EXPECT_EQ(requests[0].header_lines,
              (std::vector<std::string>{"Host: 127.0.0.1", kAdminAuth, "Connection: close"}));
    EXPECT_EQ(requests[0].status, 200);
    EXPECT_EQ(requests[1].target, "/nowhere.htm");
    // Requests for unknown paths are logged as well, with the status they got.
    EXPECT_EQ(requests[1].status, 404);

    emulator().ClearRequests();
    EXPECT_TRUE(emulator().Requests().empty());
}

TEST_F(HttpBasics, KeptAliveConnectionRecordsEveryRequest) {
    httplib::Client client("127.0.0.1", 80);
    client.set_keep_alive(true);
    httplib::Headers auth{{"Authorization", "Basic YWRtaW46YWRtaW4="}};
    for (int i = 0; i < 3; ++i) {
        // The number in the query tells the requests apart, so the log shows their order as well
        // as their count.
        auto reply = client.Get(("/?n=" + std::to_string(i)).c_str(), auth);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
    }
    auto requests = emulator().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].target, "/?n=2");
}

TEST_F(HttpBasics, OverriddenPageIsServedByteForByte) {
    // Mixes both kinds of line end with bytes that are not valid UTF-8, so a conversion on the way
    // would show.
    const std::string body = "var statusPara = new Array(\r\n\"\xD6\xD0\",\n";
    emulator().OverridePage("/userRpm/StatusRpm.htm", body);
    // An override also creates a page at a path that had none.
    emulator().OverridePage("/userRpm/Extra.htm", "extra");
    EXPECT_EQ(Get("/userRpm/StatusRpm.htm").body, body);
    EXPECT_EQ(Get("/userRpm/Extra.htm").body, "extra");
    EXPECT_EQ(emulator().RenderPage("/userRpm/StatusRpm.htm"), body);
    EXPECT_EQ(Get("/userRpm/StatusRpm.htm", "127.0.0.1", "Basic eDp5").status, 401);

    emulator().ClearFaults();
    EXPECT_NE(Get("/userRpm/StatusRpm.htm").body, body);
    EXPECT_EQ(Get("/userRpm/Extra.htm").status, 404);
}

// Uses no fixture, because its emulator would already hold the port. A failed Start leaves the
// object usable: the same one starts once the port is free.
TEST(EmulatorLifecycle, StartFailsWhenTheAddressIsTaken) {
    Emulator first;
    ASSERT_TRUE(first.Start());
    Emulator second;
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find("127.0.0.1:80"), std::string::npos) << error;
    first.Stop();
    EXPECT_TRUE(second.Start(&error)) << error;
}

}  // namespace
}  // namespace wr745n::emulator::testing
