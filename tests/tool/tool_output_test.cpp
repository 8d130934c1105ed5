// What router texts can do to the operator's terminal and spreadsheet: the
// router chooses its host names, network name and log lines, so they arrive
// with whatever control characters and formulas it likes.
#include <gmock/gmock.h>

#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;

// Control characters a terminal would obey: every C0 control but TAB and
// the line end `allowed`, DEL, and the C1 controls in UTF-8.
std::string RawControls(const std::string& text, const std::string& allowed) {
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c0 = (c < 0x20 && c != '\t' && allowed.find(text[i]) == std::string::npos);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (c0 || c == 0x7F || c1) found += text.substr(i, c1 ? 2 : 1);
    }
    return found;
}

TEST_F(ToolTest, RouterTextCannotSteerTheTerminal) {
    router->Mutate([](emulator::RouterState& s) {
        s.clients = {
            // A window title, a bell, a backspace and text that looks like an escape.
            {"a\x1b]0;owned\x07", "00-1A-2B-3C-4D-5E", "192.168.1.100", "01:00:00", true},
            {"b\\x1b\x08", "00-1A-2B-3C-4D-5F", "192.168.1.101", "02:00:00", false},
        };
        s.log = {"ok\rFAKE", "\x1b[2Jwiped\x7f"};
        s.ssid = "Lab\x1b[8m";
    });
    const ToolRun hosts = Tool({kAddress, "hosts"});
    EXPECT_EQ(hosts.status, 0) << hosts.err;
    // The escapes are measured as shown, so the columns still line up.
    EXPECT_EQ(hosts.out,
              "IP address     MAC address        Name               Connection\n"
              "192.168.1.100  00-1A-2B-3C-4D-5E  a\\x1b]0;owned\\x07  wireless\n"
              "192.168.1.101  00-1A-2B-3C-4D-5F  b\\\\x1b\\x08         unknown\n");

    const ToolRun log = Tool({kAddress, "log"});
    EXPECT_EQ(log.out, "ok\\x0dFAKE\n\\x1b[2Jwiped\\x7f\n");

    for (const char* command : {"wifi", "hosts", "log"}) {
        for (const bool csv : {false, true}) {
            SCOPED_TRACE(std::string(command) + (csv ? " csv" : ""));
            std::vector<std::string> args = {kAddress, command};
            if (csv) args.insert(args.begin(), "--csv");
            const ToolRun run = Tool(args);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(RawControls(run.out, csv ? "\r\n" : "\n"), "");
            EXPECT_THAT(run.out,
                        HasSubstr(command == std::string("wifi") ? "Lab\\x1b[8m" : "\\x1b"));
        }
    }
}

TEST_F(ToolTest, RouterTextThatLooksLikeAFormulaStaysTextInCsv) {
    router->Mutate([](emulator::RouterState& s) {
        s.clients = {
            {"=1+2", "00-1A-2B-3C-4D-5E", "192.168.1.100", "01:00:00", true},
            {"+A1", "00-1A-2B-3C-4D-5F", "192.168.1.101", "01:00:00", false},
            {"-2", "00-1A-2B-3C-4D-60", "192.168.1.102", "01:00:00", false},
            {"@SUM(A1)", "00-1A-2B-3C-4D-61", "192.168.1.103", "01:00:00", false},
            {"\rx", "00-1A-2B-3C-4D-62", "192.168.1.104", "01:00:00", false},
            {"a=b", "00-1A-2B-3C-4D-63", "192.168.1.105", "01:00:00", false},
        };
        s.ssid = "=cmd|'/ccalc'!A1";
        s.log = {"-1+1"};
    });
    EXPECT_EQ(Tool({"--csv", kAddress, "hosts"}).out,
              "ip,mac,name,connection\r\n"
              "192.168.1.100,00-1A-2B-3C-4D-5E,'=1+2,wireless\r\n"
              "192.168.1.101,00-1A-2B-3C-4D-5F,'+A1,unknown\r\n"
              "192.168.1.102,00-1A-2B-3C-4D-60,'-2,unknown\r\n"
              "192.168.1.103,00-1A-2B-3C-4D-61,'@SUM(A1),unknown\r\n"
              "192.168.1.104,00-1A-2B-3C-4D-62,'\\x0dx,unknown\r\n"
              "192.168.1.105,00-1A-2B-3C-4D-63,a=b,unknown\r\n");
    // The channel is a number the tool writes itself.
    EXPECT_EQ(Tool({"--csv", kAddress, "wifi"}).out,
              "enabled,name,channel,security\r\ntrue,'=cmd|'/ccalc'!A1,6,psk3\r\n");
    EXPECT_EQ(Tool({"--csv", kAddress, "log"}).out, "entry\r\n'-1+1\r\n");
    // People reading the table see the text as the router sent it.
    EXPECT_THAT(Tool({kAddress, "hosts"}).out, HasSubstr("  =1+2  "));
}

TEST_F(ToolTest, FleetRowsAndSummaryKeepRouterTextHarmless) {
    emulator::EmulatorOptions options;
    options.password = kAdminPassword;
    options.routers.resize(2);
    options.routers[0].address = "127.0.1.1";
    options.routers[0].state.firmware = "\x1b]8;;http://x.test/\x07link";  // a hyperlink
    options.routers[1].address = "127.0.1.2";
    options.routers[1].state.firmware = "=2+3";
    StartRouters(std::move(options));
    const std::string inventory = WriteFile("inventory.csv", "127.0.1.1\n127.0.1.2\n");

    const ToolRun table = Tool({"fleet", "--inventory", inventory, "info", "firmware"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(RawControls(table.out, "\n"), "");
    EXPECT_THAT(table.out, HasSubstr("127.0.1.1  ok      \\x1b]8;;http://x.test/\\x07link\n"
                                     "127.0.1.2  ok      =2+3\n"));
    EXPECT_THAT(table.out,
                HasSubstr("Firmware: 2 versions: =2+3 (1), \\x1b]8;;http://x.test/\\x07link (1)"));

    const ToolRun csv = Tool({"--csv", "fleet", "--inventory", inventory, "info", "firmware"});
    EXPECT_EQ(csv.out,
              "address,outcome,firmware,message\r\n"
              "127.0.1.1,ok,\\x1b]8;;http://x.test/\\x07link,\r\n"
              "127.0.1.2,ok,'=2+3,\r\n");
    EXPECT_EQ(RawControls(csv.err, "\n"), "");
}

// Messages and sentences quote what the operator typed or an inventory
// holds; a generated inventory can bring the same controls as a router.
TEST_F(ToolTest, TextTheToolQuotesCannotSteerTheTerminalEither) {
    using namespace std::string_literals;
    // An address with a byte above ASCII, here U+009B (CSI) in UTF-8, is
    // refused, and the refusal quotes it harmlessly.
    const std::string csi_host = "r\u009B2J.test";
    int inventories = 0;
    const auto inventory = [&](const std::string& line) {
        return WriteFile("inventory" + std::to_string(++inventories) + ".csv", line + "\n");
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string shown;  // in standard output and error together
    };
    const Case cases[] = {
        {"a word typed", {kAddress, "wifi", "security", "x\x1b[2J"}, 2, "\"x\\x1b[2J\""},
        {"an address typed", {"a\x1b]0;t\x07", "info"}, 2, "\"a\\x1b]0;t\\x07\""},
        {"an inventory address",
         {"fleet", "--inventory", inventory("127.0.0.1\x1b[8m"), "info"},
         2,
         "line 1: \"127.0.0.1\\x1b[8m\""},
        {"an inventory address with a NUL, whole",
         {"fleet", "--inventory", inventory("127.0.0.1\0evil"s), "info"},
         2,
         "\"127.0.0.1\\x00evil\" is not a router address"},
        {"a password file named by the inventory",
         {"fleet", "--inventory", inventory("127.0.0.1,admin,pw\x1b[1m"), "info"},
         2,
         "pw\\x1b[1m: check its path"},
        {"a host name in the inventory",
         {"fleet", "--inventory", inventory(csi_host), "info"},
         2,
         "line 1: \"r\\x9b2J.test\" is not a router address"},
        {"a host name in the inventory, CSV asked for",
         {"--csv", "fleet", "--inventory", inventory(csi_host), "info"},
         2,
         "line 1: \"r\\x9b2J.test\" is not a router address"},
        {"a host name typed", {csi_host, "info"}, 2, "\"r\\x9b2J.test\" is not a router address"},
        {"the name set", {kAddress, "wifi", "name", "N\x1b[8m"}, 0, "set to N\\x1b[8m;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(RawControls(run.out + run.err, "\r\n"), "");
        EXPECT_THAT(run.out + run.err, HasSubstr(c.shown));
    }
}

}  // namespace
}  // namespace wr745n::tool_testing
