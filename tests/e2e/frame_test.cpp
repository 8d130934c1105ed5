// The request frame seen from the router: model detection, the Basic
// authorization line on every request, page text as it comes over HTTP, and
// addresses that must never turn into another destination.
#include <strings.h>

#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::EmulatorOptions;
using emulator::Fault;
using emulator::RouterState;

using FrameTest = RouterTest;

// ---- IsDevice ------------------------------------------------------------

TEST_F(FrameTest, IsDeviceLooksForTheModelAnywhereOnTheStartPage) {
    struct Case {
        const char* what;
        std::string start_page;  // empty: the emulator's own page for `model`
        std::string model;
        bool expected;
    };
    const Case cases[] = {
        {"this model", "", "TL-WR745N", true},
        {"another model", "", "TL-WR740N", false},
        {"only in a comment", "<html><!-- TL-WR745N --><body>Router</body></html>\n", "", true},
        {"lower case", "<html><title>tl-wr745n</title></html>\n", "", false},
        {"on a last line without line feed", "<html>\nTL-WR745N", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearFaults();
        if (c.start_page.empty()) {
            router->Mutate([&](RouterState& state) { state.model = c.model; });
        } else {
            router->OverridePage(kStartPage, c.start_page);
        }
        bool answer = !c.expected;
        EXPECT_EQ(plugin().IsDevice(kAddress, kUser, kPassword, &answer), 0);
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(FrameTest, IsDeviceAnswersFalseWithResultZeroWhenThereIsNoStartPage) {
    struct Case {
        const char* what;
        std::string address;
        std::string password;
        std::optional<Fault> fault;
    };
    const Case cases[] = {
        {"nothing listens", "127.0.0.2", kPassword, std::nullopt},
        {"credentials refused", kAddress, "wrong", std::nullopt},
        {"no such page", kAddress, kPassword, Fault{Fault::Kind::Status, 404}},
        {"empty page", kAddress, kPassword, Fault{Fault::Kind::EmptyBody}},
        {"connection closed", kAddress, kPassword, Fault{Fault::Kind::CloseBeforeAnswer}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearFaults();
        if (c.fault) router->SetFault(kStartPage, *c.fault);
        bool answer = true;
        EXPECT_EQ(plugin().IsDevice(c.address, kUser, c.password, &answer), 0);
        EXPECT_FALSE(answer);
    }
}

// ---- Authorization -------------------------------------------------------

std::vector<std::string> AuthorizationLines(const emulator::RecordedRequest& request) {
    std::vector<std::string> lines;
    for (const auto& line : request.header_lines) {
        if (strncasecmp(line.c_str(), "authorization", 13) == 0) lines.push_back(line);
    }
    return lines;
}

TEST_F(FrameTest, EveryRequestCarriesExactlyOneAuthorizationLineOfTheCallersBytes) {
    struct Case {
        const char* what;
        std::string router_user, router_password;  // what the router accepts
        std::string user, password;                // what the caller passes
        std::string line;                          // the header line the router must see
    };
    const Case cases[] = {
        {"plain", "admin", "admin", "admin", "admin", "Authorization:Basic YWRtaW46YWRtaW4="},
        {"empty password", "admin", "", "admin", "", "Authorization:Basic YWRtaW46"},
        {"empty user", "", "admin", "", "admin", "Authorization:Basic OmFkbWlu"},
        {"password with a space", "Aladdin", "open sesame", "Aladdin", "open sesame",
         "Authorization:Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"non-ASCII bytes", "\xB9\xDC\xC0\xED", "p\xE4ss\xFF", "\xB9\xDC\xC0\xED", "p\xE4ss\xFF",
         "Authorization:Basic udzA7Tpw5HNz/w=="},
        {"texts end at their first NUL", "admin", "admin", std::string("admin\0root", 10),
         std::string("admin\0x", 7), "Authorization:Basic YWRtaW46YWRtaW4="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatorOptions options;
        options.user = c.router_user;
        options.password = c.router_password;
        StartRouter(options);

        bool found = false;
        std::string firmware;
        EXPECT_EQ(plugin().IsDevice(kAddress, c.user, c.password, &found), 0);
        EXPECT_TRUE(found) << "the router refused the credentials";
        EXPECT_EQ(plugin().GetSoftwareVersion(kAddress, c.user, c.password, &firmware), 0);
        EXPECT_EQ(plugin().RebootDevice(kAddress, c.user, c.password), 0);
        // A change that calls another export (the reboot) on its own session.
        EXPECT_EQ(plugin().SetWifiEncry(kAddress, c.user, c.password, 0, nullptr), 0);

        const auto requests = router->Requests();
        EXPECT_EQ(requests.size(), 5u);
        for (const auto& request : requests) {
            EXPECT_EQ(AuthorizationLines(request), std::vector<std::string>{c.line})
                << request.target;
        }
    }
}

// ---- Page text over HTTP -------------------------------------------------

// The log export hands back its array body as the page text holds it, line
// ends included, which makes it a window on how bodies become page text.
TEST_F(FrameTest, BodiesBecomePageTextWithCrLfAfterEveryLineAndNoSpaces) {
    const std::string lf_page =
        "var logList = new Array(\n\"first entry\",\n\"second\",\n0,0 );\nvar logExpList = new "
        "Array(\n0,0 );\n";
    const std::string crlf_page =
        "var logList = new Array(\r\n\"first entry\",\r\n\"second\",\r\n0,0 );\r\n"
        "var logExpList = new Array(\r\n0,0 );\r\n";
    struct Case {
        const char* what;
        std::string body;
        std::optional<Fault> fault;
        std::string log;
    };
    const std::string lf_log = "\r\n\"firstentry\",\r\n\"second\",\r\n";
    const std::string crlf_log =
        "\r\r\n\"firstentry\",\r\r\n\"second\",\r\r\n";  // the CR stays in its line
    const Case cases[] = {
        {"LF lines", lf_page, std::nullopt, lf_log},
        {"CR LF lines", crlf_page, std::nullopt, crlf_log},
        {"chunked transfer", lf_page, Fault{Fault::Kind::Chunked}, lf_log},
        {"no final line feed", lf_page, Fault{Fault::Kind::NoFinalLineFeed}, lf_log},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearFaults();
        router->OverridePage(kLogPage, c.body);
        if (c.fault) router->SetFault(kLogPage, *c.fault);
        std::string log = "old";
        EXPECT_EQ(plugin().GetLog(kAddress, kUser, kPassword, &log), 0);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(FrameTest, Utf8PagesArriveAsCodePage936AndOtherPagesByteForByte) {
    const std::string wireless_gbk = "\xCE\xDE\xCF\xDF";
    const std::string wireless_utf8 = "\xE6\x97\xA0\xE7\xBA\xBF";
    // Status array with the firmware version (element 5) given per case.
    auto status_page = [](const std::string& head, const std::string& firmware) {
        return "<html><head>" + head +
               "</head><script>\nvar statusPara = new Array(\n1,\n1,\n1,\n5,\n1000,\n\"" +
               firmware + " 1.0\",\n\"hw\",\n0,0 );\n</script></html>\n";
    };
    struct Case {
        const char* what;
        bool emulator_utf8;    // the emulator converts its own page and declares "utf-8"
        std::string override;  // else this body
    };
    const Case cases[] = {
        {"GBK page", false, ""},
        {"page the router sends as utf-8", true, ""},
        {"UTF-8 in upper case", false, status_page("<meta charset=\"UTF-8\">", wireless_utf8)},
        {"charset written with spaces", false,
         status_page("<meta content=\"text/html; charset = utf-8\">", wireless_utf8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearFaults();
        router->SetPageUtf8(kStatusPage, c.emulator_utf8);
        router->Mutate([&](RouterState& state) { state.firmware = wireless_gbk + " 1.0"; });
        if (!c.override.empty()) router->OverridePage(kStatusPage, c.override);
        std::string firmware;
        EXPECT_EQ(plugin().GetSoftwareVersion(kAddress, kUser, kPassword, &firmware), 0);
        EXPECT_EQ(firmware, wireless_gbk + "1.0");
    }
}

// ---- Addresses -----------------------------------------------------------

TEST_F(FrameTest, AddressesThatCouldNameAnotherDestinationReachNoServer) {
    EmulatorOptions other_port;
    other_port.port = 8080;
    emulator::Emulator on_8080(other_port);
    std::string error;
    ASSERT_TRUE(on_8080.Start(&error)) << error;

    for (const std::string address :
         {"127.0.0.1:8080", "127.0.0.1:80", "user@127.0.0.1", "admin:admin@127.0.0.1:8080",
          "127.0.0.1/x?", "127.0.0.1#", " 127.0.0.1", "127.0.0.1\r\nX: y", ""}) {
        SCOPED_TRACE(address);
        bool found = true;
        std::string firmware = "old";
        EXPECT_EQ(plugin().IsDevice(address, kUser, kPassword, &found), 0);
        EXPECT_FALSE(found);
        EXPECT_EQ(plugin().GetSoftwareVersion(address, kUser, kPassword, &firmware), -1);
        EXPECT_EQ(firmware, "old");
        EXPECT_EQ(plugin().RebootDevice(address, kUser, kPassword), -1);
        EXPECT_EQ(plugin().SetWifiEncry(address, kUser, kPassword, 4, "passphrase"), -1);
    }
    EXPECT_TRUE(router->Requests().empty());
    EXPECT_TRUE(on_8080.Requests().empty());
}

TEST_F(FrameTest, CallersStringsAreLeftAsTheyWere) {
    const std::string address = kAddress, user = kUser, password = kPassword;
    const std::string padded_user("admin\0tail", 10);
    std::string a = address, u = padded_user, p = password;
    bool found = false;
    std::string firmware;
    EXPECT_EQ(plugin().IsDevice(a, u, p, &found), 0);
    EXPECT_EQ(plugin().GetSoftwareVersion(a, u, p, &firmware), 0);
    EXPECT_EQ(plugin().SetWifiChannel(a, u, p, 11), 0);
    EXPECT_EQ(a, address);
    EXPECT_EQ(u, padded_user);
    EXPECT_EQ(p, password);
}

}  // namespace
}  // namespace wr745n::testing
