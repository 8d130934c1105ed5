// Fleet changes with per-router values: each router's value from its row of
// a values file, routers without one left alone, and a file with a mistake
// refused before any router is contacted.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>

#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Three separate loopback addresses let one machine stand in for a fleet, and the tests tell the
// routers apart by them. They differ from the base fixture's 127.0.0.1.
const std::vector<std::string> kRouters = {"127.0.1.1", "127.0.1.2", "127.0.1.3"};

// Replaces the single router of ToolTest with three that start out alike, so a difference between
// them after a run comes from the values file.
class ValuesTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        emulator::EmulatorOptions options;
        options.password = kAdminPassword;
        // The default options already hold a router, as OneRouter relies on; without the clear it
        // would run beside the three added here.
        options.routers.clear();
        for (const auto& address : kRouters) {
            emulator::RouterOptions one;
            one.address = address;
            options.routers.push_back(one);
        }
        // The base SetUp has already started its one router; this call replaces it. The base call
        // is still needed for the directory and the password file.
        StartRouters(std::move(options));
        std::string text = "address,user,password_file\n";
        // The bare name "password" is the file that the base SetUp wrote into the same directory
        // as this inventory.
        for (const auto& address : kRouters) text += address + ",admin,password\n";
        inventory = WriteFile("inventory.csv", text);
    }

    ToolRun Fleet(const std::string& values, std::vector<std::string> command) {
        std::vector<std::string> args = {"--yes",   "fleet",    "--inventory",
                                         inventory, "--values", values};
        args.insert(args.end(), command.begin(), command.end());
        // Calls RunTool directly because Tool would put --password-file in front, while a fleet
        // run takes its logins from the inventory.
        return RunTool({args, {}, {}, {}});
    }

    // Requests that change something (those with a query string), all routers.
    size_t ChangingRequests() const {
        size_t count = 0;
        for (const auto& request : router->Requests()) {
            count += request.target.find('?') != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::string inventory;
};

// One values file serves four commands, each reading just its own columns. The runs build on each
// other's router state, so a router that is skipped must still show the value it had before.
TEST_F(ValuesTest, EachRouterGetsItsOwnValueAndOnesWithoutAreSkipped) {
    // The secret files sit beside the values file, in a directory of their
    // own, and are named relative to it; the file has a BOM and CR LF lines.
    std::filesystem::create_directory(directory + "/lab");
    // The line feed at the end of a secret file is not part of the secret: the checks below expect
    // "first-key-123" without it.
    WriteFile("lab/key-1", "first-key-123\n");
    WriteFile("lab/ppp-2", "ppp-secret-2\n");
    const std::string values =
        WriteFile("lab/values.csv",
                  "\xEF\xBB\xBF"
                  "address,name,channel,key_file,account,pppoe_password_file\r\n"
                  "127.0.1.1,Lab-One,3,key-1,,\r\n"
                  "127.0.1.2,,11,,acct-2@isp,ppp-2\r\n");

    const ToolRun names = Fleet(values, {"wifi", "name"});
    // Skipped routers do not make the run fail: one change and two skips still end with status 0.
    EXPECT_EQ(names.status, 0) << names.err;
    EXPECT_EQ(router->State("127.0.1.1").ssid, "Lab-One");
    EXPECT_EQ(router->State("127.0.1.2").ssid, "Office");
    EXPECT_EQ(router->State("127.0.1.3").ssid, "Office");
    EXPECT_THAT(names.out, HasSubstr("127.0.1.2  skipped"));
    EXPECT_THAT(names.out, HasSubstr("line 3 leaves name empty"));
    EXPECT_THAT(names.out, HasSubstr("has no row for it"));
    EXPECT_THAT(names.out, HasSubstr("3 routers: 1 ok, 0 failed, 2 skipped"));

    const ToolRun channels = Fleet(values, {"wifi", "channel"});
    EXPECT_EQ(channels.status, 0) << channels.err;
    EXPECT_EQ(router->State("127.0.1.1").channel, 3);
    EXPECT_EQ(router->State("127.0.1.2").channel, 11);
    // No row names this router, so it stays on the channel it started with, while the other two
    // move to 3 and 11.
    EXPECT_EQ(router->State("127.0.1.3").channel, 6);

    // A dry run shows what each router would get, the secret as ***.
    router->ClearRequests();
    std::vector<Json> rows;
    std::string error;
    // Spelled out rather than run through Fleet, which passes --yes and has no place for --json
    // and --dry-run ahead of the command.
    const ToolRun dry = RunTool({{"--json", "--dry-run", "fleet", "--inventory", inventory,
                                  "--values", values, "wifi", "key"},
                                 {},
                                 {},
                                 {}});
    ASSERT_TRUE(ParseJsonLines(dry.out, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.at(0).at("key").get<std::string>(), "***");
    EXPECT_TRUE(rows.at(0).at("reboots").get<bool>());
    EXPECT_EQ(rows.at(1).at("outcome").get<std::string>(), "skipped");
    // Only requests with a query string count here, so a dry run may still read from the routers.
    EXPECT_EQ(ChangingRequests(), 0u);
    EXPECT_THAT(dry.out + dry.err, Not(HasSubstr("first-key-123")));

    const ToolRun keys = Fleet(values, {"wifi", "key"});
    EXPECT_EQ(keys.status, 0) << keys.err;
    EXPECT_EQ(router->State("127.0.1.1").passphrase, "first-key-123");
    EXPECT_EQ(router->State("127.0.1.2").passphrase, "correct-horse");

    const ToolRun accounts = Fleet(values, {"wan", "account"});
    EXPECT_EQ(accounts.status, 0) << accounts.err;
    EXPECT_EQ(router->State("127.0.1.2").pppoe_account, "acct-2@isp");
    EXPECT_EQ(router->State("127.0.1.2").pppoe_password, "ppp-secret-2");
    EXPECT_EQ(router->State("127.0.1.1").pppoe_account, "user@isp");
    // The PPPoE password must stay out of both output streams in all five runs, including the one
    // that sets it.
    for (const auto* run : {&names, &channels, &dry, &keys, &accounts}) {
        EXPECT_THAT(run->out + run->err, Not(HasSubstr("ppp-secret-2")));
    }
}

TEST_F(ValuesTest, AFileWithAMistakeIsRefusedBeforeAnyRouterIsContacted) {
    WriteFile("key", "some-key-1234\n");
    // Seven characters, one below the minimum of 8 for a key.
    WriteFile("short-key", "abc1234\n");
    // The length is given because a plain literal would end at the NUL: 4 + 1 + 4 characters and
    // the line feed make 10.
    WriteFile("nul-password", std::string("pass\0word\n", 10));
    WriteFile("comma-key", "correct,horse\n");
    WriteFile("comma-password", "isp,secret\n");
    // Longer than the 4096 bytes a line may have. It is kept in a variable so that the loop can
    // also check that the message does not echo it.
    const std::string long_line(5000, 'x');
    struct Case {
        std::string content;
        std::vector<std::string> command;
        const char* says;
    };
    const std::string too_long = "address,name\n" + long_line + "\n";
    // Where a row has two mistakes, the expected text fixes which is reported: with a comma in
    // both the account and its password, the account is named. The content with a NUL has its
    // length, 30, spelled out so that the bytes after the NUL are kept.
    const Case cases[] = {
        {"address,name\n127.0.1.1,A\n127.0.9.9,B\n",
         {"wifi", "name"},
         "values.csv line 3: 127.0.9.9 is not in the inventory"},
        {"address,name\n127.0.1.1,A\n127.0.1.1,B\n",
         {"wifi", "name"},
         "values.csv lines 2 and 3 both name 127.0.1.1"},
        {"address,colour\n127.0.1.1,red\n",
         {"wifi", "name"},
         "values.csv line 1: unknown column \"colour\""},
        {"name,channel\nA,3\n", {"wifi", "name"}, "names no address column"},
        {"address,name\n127.0.1.1,A\n", {"wifi", "channel"}, "has no column channel"},
        {"address,channel\n127.0.1.1,3\n127.0.1.2,14\n",
         {"wifi", "channel"},
         "values.csv line 3: the channel is 1 to 13, not 14"},
        {"address,key_file\n127.0.1.1,missing-key\n",
         {"wifi", "key"},
         "values.csv line 2: cannot read the secret file"},
        {too_long, {"wifi", "name"}, "values.csv line 2 is longer than 4096 bytes"},
        // A key the router would refuse, or text that would cut or steer
        // what reaches the router.
        {"address,key_file\n127.0.1.1,key\n127.0.1.2,short-key\n",
         {"wifi", "key"},
         "values.csv line 3: the new key breaks the rule: a WPA pre-shared key is 8 to 63"},
        {"address,name\n127.0.1.1,Lab\x1b[2J\n",
         {"wifi", "name"},
         "values.csv line 2: the name cell holds the control character U+001B"},
        {std::string("address,account\n127.0.1.1,a\0b\n", 30),
         {"wan", "account"},
         "values.csv line 2: the account cell holds the control character U+0000"},
        {"address,account,pppoe_password_file\n127.0.1.1,acct,nul-password\n",
         {"wan", "account"},
         "values.csv line 2: the new secret holds the control character U+0000"},
        // Texts the router's pages quote hold no comma.
        {"address,name\n127.0.1.1,\"Cafe, Bar\"\n",
         {"wifi", "name"},
         "values.csv line 2: the network name holds a comma"},
        {"address,account,pppoe_password_file\n127.0.1.1,\"a,b\",comma-password\n",
         {"wan", "account"},
         "values.csv line 2: the account name holds a comma"},
        {"address,key_file\n127.0.1.1,key\n127.0.1.2,comma-key\n",
         {"wifi", "key"},
         "values.csv line 3: the new key holds a comma"},
        {"address,account,pppoe_password_file\n127.0.1.1,acct,comma-password\n",
         {"wan", "account"},
         "values.csv line 2: the PPPoE password holds a comma"},
        {"address,name\n127.0.1.1,A\n", {"wifi", "name", "B"}, "unexpected argument \"B\""},
        {"address,name\n127.0.1.1,A\n", {"wifi", "on"}, "not for wifi on"},
        // A spreadsheet's CSV with ';' between the fields.
        {"address;name\n127.0.1.1;A\n",
         {"wifi", "name"},
         "values.csv line 1: the fields are separated by ';', not ','"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        router->ClearRequests();
        // Every case overwrites the same values.csv, since the expected messages quote that name.
        const ToolRun run = Fleet(WriteFile("values.csv", c.content), c.command);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_THAT(run.err, Not(HasSubstr(long_line)));
        // Stricter than ChangingRequests: even a request that only reads would fail the case.
        EXPECT_TRUE(router->Requests().empty());
    }
    // --values belongs to fleet mode.
    const ToolRun single = Tool({"--yes", "--values", WriteFile("v.csv", "address,name\n"),
                                 "127.0.1.1", "wifi", "name", "X"});
    EXPECT_EQ(single.status, 2);
    EXPECT_THAT(single.err, HasSubstr("belong to fleet mode"));
}

}  // namespace
}  // namespace wr745n::tool_testing
