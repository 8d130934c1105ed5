// Operators' flags against emulated routers: --timeout for one router,
// --dry-run, reboot --wait, -q, the configuration file, and values with
// spaces written and read back as typed.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "json_schema_check.h"
#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The page `info firmware` reads. The stalls below are set on it, so the constant has to follow
// the command: on another page they would hold up nothing.
constexpr const char* kStatusPage = "/userRpm/StatusRpm.htm";

// A JSON scalar as the tables below write it.
std::string Scalar(const Json& value) {
    // Strings come back without JSON quotes, so the tables hold plain words. The JSON type is lost
    // here: the string "6" and the number 6 both give 6.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) {
        char text[32];
        // %g drops a trailing .0, so a wait of 45 prints as 45 and matches the table's text. It
        // keeps six significant digits: 1234567 would come out as 1.23457e+06.
        std::snprintf(text, sizeof text, "%g", value.get<double>());
        return text;
    }
    if (value.is_null()) return "null";
    // Objects and arrays get a text no table expects, so a member that turned into one fails its
    // comparison instead of throwing.
    return "(not a scalar)";
}

// Form and command requests carry a query string; the reads a dry run may
// make never do.
std::vector<std::string> RequestsThatChangeSomething(const emulator::Emulator& router) {
    // Requests() covers the whole emulator, so with two routers the log holds both. Returning
    // targets instead of a count lets a failed IsEmpty() print which request went out.
    std::vector<std::string> targets;
    for (const auto& request : router.Requests()) {
        if (request.target.find('?') != std::string::npos) targets.push_back(request.target);
    }
    return targets;
}

// The page stalls for 60 s and the tool is told 1 s, so an end within 10 s can come only from the
// tool's own limit.
TEST_F(ToolTest, TimeoutGivesASingleCallUp) {
    router->SetFault(kStatusPage, {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)});
    ToolRun run;
    const Json document = ToolJson({"--timeout", "1", kAddress, "info", "firmware"}, &run);
    EXPECT_EQ(run.status, 1);
    EXPECT_LT(run.seconds, 10);
    EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "timed-out");
    EXPECT_THAT(run.err, HasSubstr("no result within 1 s"));

    // A limit the call stays within changes nothing.
    router->ClearFaults();
    // This needs the fault cleared: the 60 s stall would outlast the 30 s limit too, and the run
    // would end with status 1 again.
    EXPECT_EQ(Tool({"--timeout", "30", kAddress, "info", "firmware"}).status, 0);
}

// One router serves the whole table, which works because a dry run leaves it as it was: the cases
// expect the starting name Office and channel 6 wherever they type no other.
TEST_F(ToolTest, DryRunMakesOnlyTheReadsAndShowsWhatWouldBeSent) {
    const std::string secret = "dry-run-secret-1";
    struct Case {
        std::vector<std::string> words;
        std::vector<std::pair<std::string, std::string>> members;
        std::vector<std::string> absent;
    };
    // Values not typed are expected from the router: `wifi on` shows Office and channel 6, and
    // `wan type pppoe` shows user@isp. The wait has three spellings: --wait=45, --wait 30, and a
    // bare --wait, which gives wait_seconds 90. Without --wait the member is left out, as the
    // plain `wifi name` case checks.
    const Case cases[] = {
        {{"wifi", "on"},
         {{"sends", "wireless network form"},
          {"name", "Office"},
          {"channel", "6"},
          {"enabled", "true"},
          {"reboots", "false"}},
         {}},
        {{"wifi", "off"}, {{"enabled", "false"}, {"reboots", "false"}}, {}},
        {{"wifi", "name", "Lab"},
         {{"name", "Lab"}, {"channel", "6"}, {"enabled", "true"}, {"reboots", "true"}},
         {"wait_seconds"}},
        {{"wifi", "name", "Lab", "--wait=45"}, {{"name", "Lab"}, {"wait_seconds", "45"}}, {}},
        {{"wifi", "channel", "11"}, {{"name", "Office"}, {"channel", "11"}}, {}},
        {{"wifi", "security", "psk2"},
         {{"sends", "wireless security form"}, {"security", "psk2"}, {"key", "***"}},
         {}},
        {{"wifi", "security", "none"}, {{"security", "none"}}, {"key"}},
        {{"wifi", "key"}, {{"security", "psk3"}, {"key", "***"}, {"reboots", "true"}}, {}},
        {{"wan", "type", "static"},
         {{"sends", "static IP form"},
          {"type", "static"},
          {"ip", "100.64.10.2"},
          {"gateway", "100.64.10.1"},
          {"dns2", "100.64.0.54"}},
         {"pppoe_account"}},
        {{"wan", "type", "pppoe"},
         {{"sends", "PPPoE form"}, {"pppoe_account", "user@isp"}, {"pppoe_password", "***"}},
         {"ip"}},
        {{"wan", "type", "dynamic"}, {{"sends", "dynamic IP form"}}, {"ip", "pppoe_password"}},
        {{"wan", "account", "alice@isp"},
         {{"type", "pppoe"}, {"pppoe_account", "alice@isp"}, {"pppoe_password", "***"}},
         {}},
        {{"reboot", "--wait", "30"},
         {{"sends", "reboot request"}, {"wait_seconds", "30"}, {"reboots", "true"}},
         {}},
        {{"factory-reset", "--wait"},
         {{"sends", "factory reset request"}, {"reboots", "true"}, {"wait_seconds", "90"}},
         {}},
    };
    const auto before = router->State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        std::vector<std::string> args = {"--json", "--dry-run", kAddress};
        args.insert(args.end(), c.words.begin(), c.words.end());
        // No --yes: nothing is changed, so nothing needs confirming.
        const ToolRun run = Tool(args, {"WR745N_SECRET=" + secret});
        EXPECT_EQ(run.status, 0) << run.err;
        Json document;
        std::string error;
        ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
        EXPECT_TRUE(document.at("dry_run").get<bool>());
        for (const auto& [key, value] : c.members)
            EXPECT_EQ(Scalar(document.at(key)), value) << key;
        for (const auto& key : c.absent) EXPECT_FALSE(document.contains(key)) << key;
        // Both streams are searched in one go. The secret is handed to each case, even to `wifi
        // on`, which has no use for it, so the check covers the whole table.
        EXPECT_THAT(run.out + run.err, Not(HasSubstr(secret)));
    }
    EXPECT_THAT(RequestsThatChangeSomething(*router), ::testing::IsEmpty());
    EXPECT_EQ(router->RebootCount(), 0);
    EXPECT_EQ(router->FactoryResetCount(), 0);
    const auto after = router->State();
    EXPECT_EQ(after.channel, before.channel);
    EXPECT_EQ(after.ssid, before.ssid);
    EXPECT_EQ(after.passphrase, before.passphrase);
    EXPECT_EQ(after.wan_type, before.wan_type);

    // People see which values are kept and no secret.
    const ToolRun text = Tool({"--dry-run", kAddress, "wan", "type", "pppoe"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("Would send       PPPoE form\n"));
    EXPECT_THAT(text.out, HasSubstr("PPPoE account    user@isp (kept)\n"));
    EXPECT_THAT(text.out, HasSubstr("PPPoE password   *** (kept)\n"));
    EXPECT_THAT(text.out, HasSubstr("Router reboots   yes\n"));
    // The loop looked for the secret given in the environment. This run is given none and keeps
    // the router's own password, so the search is for that one.
    EXPECT_THAT(text.out, Not(HasSubstr(before.pppoe_password)));
}

TEST_F(ToolTest, DryRunOfAChangeTheModuleWouldRefuseFails) {
    struct Case {
        std::vector<std::string> words;
        std::function<void(emulator::RouterState&)> state;
        const char* says;
        bool reboots;
    };
    const Case cases[] = {
        {{"wifi", "name", "Lab"},
         [](auto& s) { s.wifi_enabled = false; },
         "setting the network name would be refused",
         false},
        {{"wifi", "key"},
         [](auto& s) { s.encryption_mode = 0; },
         "the wireless network has no security",
         true},
        {{"wan", "type", "static"},
         [](auto& s) { s.wan_gateway = "0.0.0.0"; },
         "gateway is 0.0.0.0",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // A new emulator brings back the starting state and an empty log. Mutate() has to come
        // after it, or the change would be lost with the old emulator.
        StartRouters(OneRouter());
        router->Mutate(c.state);
        std::vector<std::string> args = {"--json", "--dry-run", kAddress};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = Tool(args, {"WR745N_SECRET=a-new-key-1"});
        Json document;
        std::string error;
        ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "failed");
        EXPECT_THAT(document.at("error").at("message").get<std::string>(), HasSubstr(c.says));
        EXPECT_EQ(document.at("reboots").get<bool>(), c.reboots);
        EXPECT_FALSE(document.contains("sends"));
        EXPECT_THAT(run.err, HasSubstr("dry run: "));
        EXPECT_THAT(RequestsThatChangeSomething(*router), ::testing::IsEmpty());
    }
}

TEST_F(ToolTest, RebootWaitReturnsOnceTheRouterIsBack) {
    struct Case {
        const char* name;
        std::chrono::milliseconds downtime;
        std::vector<std::string> args;
        int status;
        const char* says;  // in the JSON message
        double at_least;   // seconds the tool takes
        double at_most;
        bool answers_late = false;  // takes connections while it restarts, answers them late
    };
    // In the first case the router is away for 1.5 s: ending between 1.4 and 10 s means the tool
    // noticed the return and did not use up its 20 s. With no downtime it sees no restart within 2
    // s and fails; with 30 s it gives up after 2 s. In the last case the router takes connections
    // all along, so a connection alone must not count as being back.
    const Case cases[] = {
        {"back after its downtime",
         std::chrono::milliseconds(1500),
         {"--wait", "20"},
         0,
         "answers again after",
         1.4,
         10},
        {"never went down",
         std::chrono::milliseconds(0),
         {"--wait=2"},
         1,
         "kept answering for 2 s",
         1.9,
         6},
        {"not back in time",
         std::chrono::milliseconds(30000),
         {"--wait", "2"},
         1,
         "has not answered again within 2 s",
         1.9,
         6},
        {"answers late while it restarts",
         std::chrono::milliseconds(2500),
         {"--wait", "20"},
         0,
         "answers again after",
         2.4,
         10,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = OneRouter();
        options.reboot_downtime = c.downtime;
        options.reboot_slow = c.answers_late;
        options.reboot_slow_latency = std::chrono::milliseconds(1500);
        StartRouters(std::move(options));
        std::vector<std::string> args = {"--yes", kAddress, "reboot"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run;
        const Json document = ToolJson(args, &run);
        EXPECT_EQ(run.status, c.status) << run.err;
        // One reboot and no more: waiting must watch the router without sending the request again.
        EXPECT_EQ(router->RebootCount(), 1);
        const Json& said =
            c.status == 0 ? document.at("message") : document.at("error").at("message");
        EXPECT_THAT(said.get<std::string>(), HasSubstr(c.says));
        EXPECT_GE(run.seconds, c.at_least);
        EXPECT_LE(run.seconds, c.at_most);
        EXPECT_THAT(run.err, HasSubstr("waiting up to"));
        if (c.status == 0) {
            // The tool's own measure of the absence. The 0.1 s allows for two clocks that start at
            // different moments: 1500 ms of downtime asks for at least 1.4 s.
            EXPECT_GE(document.at("answers_again_after").get<double>(),
                      std::chrono::duration<double>(c.downtime).count() - 0.1);
        }
    }
    // -q: no word of the wait on standard error.
    auto options = OneRouter();
    options.reboot_downtime = std::chrono::milliseconds(800);
    StartRouters(std::move(options));
    // Here --wait stands last and without a number, so its default applies; 800 ms of downtime is
    // well inside it.
    const ToolRun quiet = Tool({"-q", "--yes", kAddress, "reboot", "--wait"});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_THAT(quiet.out, HasSubstr("the router restarted and answers again after"));
}

// Every command that restarts the router takes --wait, here against a
// router that takes connections while it restarts and answers them late,
// which only the tool's own wait tells from one that is up.
TEST_F(ToolTest, EveryRestartingChangeWaitsForTheRouterWithWait) {
    // With answers 1500 ms late during a downtime of the same length, a tool that returned on its
    // first connection would report far less than the 1.4 s asked for at the end of the loop.
    constexpr auto kDowntime = std::chrono::milliseconds(1500);
    const std::vector<std::string> commands[] = {
        {"wifi", "name", "Lab"}, {"wifi", "channel", "11"},  {"wifi", "security", "psk2"},
        {"wifi", "key"},         {"wan", "type", "dynamic"}, {"wan", "account", "alice@isp"},
        {"factory-reset"},
    };
    for (const auto& words : commands) {
        SCOPED_TRACE(words[0] + " " + words.back());
        auto options = OneRouter();
        options.reboot_downtime = kDowntime;
        options.reboot_slow = true;
        options.reboot_slow_latency = std::chrono::milliseconds(1500);
        StartRouters(std::move(options));
        std::vector<std::string> args = {"--json", "--yes", kAddress};
        args.insert(args.end(), words.begin(), words.end());
        args.insert(args.end(), {"--wait", "20"});
        const ToolRun run = Tool(args, {"WR745N_SECRET=a-new-key-2"});
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        Json document;
        std::string error;
        ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
        // A factory reset is counted apart from a reboot, so the sum holds for every command in
        // the table: one restart, whichever kind, and no repeat.
        EXPECT_EQ(router->RebootCount() + router->FactoryResetCount(), 1);
        EXPECT_THAT(document.at("message").get<std::string>(),
                    HasSubstr("; the router restarted and answers again after"));
        EXPECT_GE(document.at("answers_again_after").get<double>(),
                  std::chrono::duration<double>(kDowntime).count() - 0.1);
        EXPECT_THAT(run.err, HasSubstr("waiting up to 20 s"));
    }

    // Without --wait the tool returns at once and says the router restarts.
    StartRouters(OneRouter());
    const Json at_once = ToolJson({kAddress, "wifi", "channel", "4"});
    EXPECT_THAT(at_once.at("message").get<std::string>(),
                HasSubstr("channel set to 4; the router restarts now"));
    EXPECT_FALSE(at_once.contains("answers_again_after"));

    // A change that does not go through is not waited for.
    router->Mutate([](auto& s) { s.wifi_enabled = false; });
    ToolRun refused;
    // The wireless network was switched off just above, so the channel is refused and no restart
    // is coming. Waiting would use up the 20 s; ending within 10 s shows it was not begun.
    const Json document = ToolJson({kAddress, "wifi", "channel", "5", "--wait", "20"}, &refused);
    EXPECT_EQ(refused.status, 1);
    EXPECT_LT(refused.seconds, 10);
    EXPECT_THAT(refused.err, Not(HasSubstr("waiting up to")));
    EXPECT_FALSE(document.contains("answers_again_after"));
}

// Two emulated routers and an inventory that lists them, for the fleet forms of the flags. SetUp()
// builds both, and Fleet() runs the tool on them.
class TwoRouters : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        emulator::EmulatorOptions options;
        options.password = kAdminPassword;
        // Only the addresses are set below; everything else about the routers stays at its
        // default, which the dry-run test reads back as the name Office and channel 6.
        options.routers.resize(2);
        options.routers[0].address = "127.0.1.1";
        options.routers[1].address = "127.0.1.2";
        StartRouters(std::move(options));
        inventory = WriteFile("inventory.csv", "127.0.1.1\n127.0.1.2\n");
    }
    ToolRun Fleet(std::vector<std::string> args) {
        args.insert(args.begin(), {"fleet", "--inventory", inventory});
        return Tool(std::move(args));
    }
    std::string inventory;
};

TEST_F(TwoRouters, FleetDryRunNeedsNoYesAndChangesNothing) {
    const ToolRun run = Fleet({"--json", "--dry-run", "wifi", "channel", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Json> lines;
    std::string error;
    ASSERT_TRUE(ParseJsonLines(run.out, &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lines.at(i).at("outcome").get<std::string>(), "ok");
        EXPECT_TRUE(lines.at(i).at("dry_run").get<bool>());
        EXPECT_EQ(lines.at(i).at("channel").get<double>(), 3);
        EXPECT_EQ(lines.at(i).at("name").get<std::string>(), "Office");
    }
    EXPECT_THAT(RequestsThatChangeSomething(*router), ::testing::IsEmpty());
    // The row speaks of channel 3, the router still holds 6: the number in the row is the one that
    // would be set.
    EXPECT_EQ(router->State("127.0.1.1").channel, 6);
}

TEST_F(TwoRouters, QuietLeavesStandardErrorToErrors) {
    const ToolRun csv = Fleet({"-q", "--csv", "info", "firmware"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    EXPECT_THAT(csv.out, HasSubstr("127.0.1.2,ok,"));
    // Without -q the summary goes to standard error.
    EXPECT_THAT(Fleet({"--csv", "info", "firmware"}).err, HasSubstr("2 routers: 2 ok"));
    // In a table the summary stands on standard output, -q or not.
    EXPECT_THAT(Fleet({"-q", "info", "firmware"}).out, HasSubstr("2 routers: 2 ok"));
}

TEST_F(ToolTest, ConfigurationFileGivesDefaultsTheCommandLineOverrides) {
    namespace fs = std::filesystem;
    const std::string xdg = directory + "/xdg";
    const std::string home = directory + "/home";
    fs::create_directories(xdg + "/wr745nctl");
    fs::create_directories(home + "/.config/wr745nctl");
    // A password file relative to the configuration's directory, and one
    // under the home directory.
    WriteFile("xdg/wr745nctl/pw", kAdminPassword + "\n");
    WriteFile("xdg/wr745nctl/config", "# defaults\n\nuser = admin\npassword-file = pw\n");
    WriteFile("home/secret", kAdminPassword + "\n");
    WriteFile("home/.config/wr745nctl/config", "password-file = ~/secret\ntimeout = 1\n");
    // The module it names does not exist, so status 3 with "no-such.so" proves that the file was
    // read, and success with --module proves that the command line wins over it.
    const std::string other = WriteFile(
        "other", "module = " + directory + "/no-such.so\npassword-file = " + password_file + "\n");
    // "~//x" is x in the home directory, as a shell reads it, not /x.
    const std::string in_home = WriteFile("in-home", "module = ~//no-such.so\n");
    const std::string env_xdg = "XDG_CONFIG_HOME=" + xdg;
    const std::string env_home = "HOME=" + home;

    // Besides real variables the environment may hold STALL=1. That one is a mark for the loop
    // below, which sets the stall on the router and does not pass it on.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        // Empty where a case expects success: HasSubstr("") matches any text, so the status alone
        // decides there.
        std::string says;  // on standard error
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", {kAddress, "info", "firmware"}, {env_xdg, env_home}, 0, ""},
        {"~/.config", {kAddress, "info", "firmware"}, {env_home}, 0, ""},
        {"--config", {"--config", other, kAddress, "info"}, {env_xdg}, 3, "no-such.so"},
        {"~//",
         {"--config", in_home, kAddress, "info"},
         {env_home},
         3,
         "cannot load the module " + home + "//no-such.so"},
        {"--module wins",
         {"--config", other, "--module", WR745N_MODULE_PATH, kAddress, "info"},
         {env_xdg},
         0,
         ""},
        {"--user wins",
         {"--user", "bob", kAddress, "info"},
         {env_xdg},
         1,
         "refused the user name or password"},
        // timeout = 1 from ~/.config gives the stalled status page up.
        {"timeout",
         {kAddress, "info", "firmware"},
         {env_home, "STALL=1"},
         1,
         "no result within 1 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One router serves the whole table; clearing the stall here keeps a case that sets it
        // from holding up the ones after it.
        router->ClearFaults();
        std::vector<std::string> environment;
        for (const auto& variable : c.environment) {
            if (variable == "STALL=1") {
                router->SetFault(kStatusPage,
                                 {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)});
            } else {
                environment.push_back(variable);
            }
        }
        const ToolRun run = RunTool({c.args, environment, {}, {}});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

TEST_F(ToolTest, ConfigurationMistakesNameFileAndLine) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"user = admin\n# colours\ncolour = blue\n", " line 3: unknown key \"colour\""},
        {"password = Zq9-not-here\n", " line 1: a secret does not belong"},
        {"user admin\n", " line 1: expected key = value"},
        {"timeout = soon\n", " line 1: --timeout needs a number of seconds"},
        {"user = a\nuser = b\n", " line 2: user is set already on line 1"},
        {"jobs = 4\n", " line 1: unknown key \"jobs\""},
        {"module =\n", " line 1: module has no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string config = WriteFile("config", c.text);
        const ToolRun run = Tool({"--config", config, kAddress, "info"});
        EXPECT_EQ(run.status, 2);
        // The texts in `says` begin with a space, so joined to the path they read as one message,
        // path first and then the line.
        EXPECT_THAT(run.err, HasSubstr(config + c.says));
        EXPECT_THAT(run.err, Not(HasSubstr("Zq9-not-here")));
    }
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

TEST_F(ToolTest, ValuesWithSpacesAreWrittenWithoutANoteAndReadBackAsTyped) {
    // The router's pages give the network name, the key and the PPPoE account
    // and password with their spaces, so these values need no warning: what
    // was written is what reads back.
    struct Case {
        std::vector<std::string> words;
        std::string secret;
        std::vector<std::string> read;  // the command that reads it back
        const char* member;
        std::string expected;
    };
    // The name has spaces at both ends and two in the middle, so trimming or collapsing would
    // show. The last two cases write the same account and password and read back one of them each.
    const Case cases[] = {
        {{"wifi", "name", " Guest  Net "}, "", {"wifi"}, "name", " Guest  Net "},
        {{"wifi", "key"}, "my long key", {"--show-secrets", "wifi"}, "key", "my long key"},
        {{"wan", "account", "a b"}, "pass word", {"--show-secrets", "wan"}, "pppoe_account", "a b"},
        {{"wan", "account", "a b"},
         "pass word",
         {"--show-secrets", "wan"},
         "pppoe_password",
         "pass word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        StartRouters(OneRouter());
        std::vector<std::string> args = {kAddress};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = Tool(args, {"WR745N_SECRET=" + c.secret});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> read = c.read;
        // Puts the address before the last word, which is the whole command in all four cases:
        // {"wifi"} becomes ADDRESS wifi, and {"--show-secrets", "wifi"} becomes --show-secrets
        // ADDRESS wifi. The list must not be empty, since size() - 1 would then wrap around.
        read.insert(read.begin() + static_cast<std::ptrdiff_t>(read.size() - 1), kAddress);
        EXPECT_EQ(ToolJson(read).at(c.member).get<std::string>(), c.expected);
    }
}

// The schemas catch drift: a member they do not name, a hidden secret left
// out instead of null, a document without its version, lines out of place.
TEST(JsonSchemas, RefuseDocumentsThatDriftFromThem) {
    // A fragment without braces, version or key: the cases put these around it, or leave one out
    // to provoke the matching complaint.
    const std::string wifi =
        R"("address":"127.0.0.1","command":"wifi","ok":true,"enabled":true,"name":"Office",)"
        R"("channel":6,"security":"psk3")";
    // Ends right after "ok": so that a case can finish it with true}, which is complete, or with
    // false}, which then lacks the error the schema asks for.
    const std::string row =
        R"({"version":1,"address":"127.0.1.1","command":"info firmware","outcome":"ok",)"
        R"("firmware":"1","seconds":0.1,"ok":)";
    const std::string summary =
        R"({"version":1,"summary":{"command":"info firmware","routers":1,"ok":1,"failed":0,)"
        R"("outcomes":{"ok":1},"seconds":0.2}})";
    struct Case {
        std::string output;
        JsonShape shape;
        const char* problem;  // empty: none
    };
    const Case cases[] = {
        {R"({"version":1,)" + wifi + R"(,"key":null})", JsonShape::Router, ""},
        {R"({"version":1,)" + wifi + R"(,"key":null,"colour":"red"})", JsonShape::Router,
         "'colour' was unexpected"},
        {R"({"version":1,)" + wifi + "}", JsonShape::Router, "'key' is a required property"},
        {"{" + wifi + R"(,"key":null})", JsonShape::Router, "'version' is a required property"},
        {row + "true}\n" + summary + "\n", JsonShape::Fleet, ""},
        {summary + "\n" + row + "true}\n", JsonShape::Fleet, "a summary before the last line"},
        {row + "false}\n", JsonShape::Fleet, "'error' is a required property"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string problems = SchemaProblems(c.output, c.shape);
        // An empty expectation is compared for equality. Searching for an empty text would succeed
        // whatever SchemaProblems() returned, and a valid document with complaints would pass.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_THAT(problems, HasSubstr(c.problem));
        }
    }
}

}  // namespace
}  // namespace wr745n::tool_testing
