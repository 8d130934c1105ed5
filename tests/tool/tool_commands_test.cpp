// The tool's commands against one emulated router: what they show, what
// they change, their JSON documents and their exit statuses.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "common/http_limits.h"
#include "router_paths.h"
#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using wr745n::testing::kStartPage;
using wr745n::testing::kStatusPage;

// The module reads pages with their spaces removed.
std::string NoSpaces(std::string text) {
    // The parameter is taken by value, so the caller's string stays as it was. Only the space
    // character goes: "a b c" becomes "abc", while tabs and line breaks stay.
    std::erase(text, ' ');
    return text;
}

// The cases share the one router that the fixture has started, which works because the commands
// here only read. The state is copied once before the loop, so the firmware and hardware texts
// expected below are what this router holds, not constants of the test.
TEST_F(ToolTest, ReadingCommandsShowTheRoutersValues) {
    const auto state = router->State();
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> shown;
    };
    // Each text in shown must occur somewhere in the output, in no fixed order. The runs of spaces
    // matter: the wireless labels are padded to 18 columns, so "Channel" (7) is followed by 11
    // spaces, and the wan labels to 17, so "Link" (4) is followed by 13. A longer label added to
    // either command moves these columns and breaks the texts.
    const Case cases[] = {
        {{"detect"}, {"127.0.0.1 is a TL-WR745N"}},
        {{"info"}, {"TL-WR745N", NoSpaces(state.firmware), NoSpaces(state.hardware)}},
        {{"info", "hardware"}, {NoSpaces(state.hardware)}},
        {{"wifi"},
         {"Wireless network  on", "Network name      Office", "Channel           6",
          "Security          psk3"}},
        {{"wan"},
         {"Link             up", "dynamic", "100.64.10.2", "255.255.255.0", "100.64.10.1",
          "100.64.0.53", "100.64.0.54", "user@isp"}},
        {{"log"}, {"Systemstarted\nDHCPleasegranted\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {kAddress};
        // The address goes before the words of the command, so {"info", "hardware"} runs as
        // address, info, hardware.
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = Tool(args);
        SCOPED_TRACE(c.words[0]);
        EXPECT_EQ(run.status, 0) << run.err;
        // A warning on standard error fails the case even when the status is 0 and the values are
        // right.
        EXPECT_EQ(run.err, "");
        for (const auto& text : c.shown) EXPECT_THAT(run.out, HasSubstr(text));
    }
}

// The whole table is compared, so widths, gaps and row order all count. "laptop" makes the name
// column six wide, with a gap of two. The second name is followed by just those two spaces, so it
// has to measure six columns; padding by bytes would shift the last column.
TEST_F(ToolTest, HostsTableLinesUpWideCharacters) {
    const ToolRun run = Tool({kAddress, "hosts"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The GBK name arrives in UTF-8 and takes two columns per character.
    EXPECT_EQ(run.out,
              "IP address     MAC address        Name    Connection\n"
              "192.168.1.100  00-1A-2B-3C-4D-5E  laptop  wireless\n"
              "192.168.1.101  00-1A-2B-3C-4D-5F  " +
                  kOfficeUtf8 + "  unknown\n");
}

TEST_F(ToolTest, JsonDocumentsCarryTypedValuesInUtf8) {
    // One name carries three hazards at once: a backslash that JSON must escape, GBK text that
    // must be converted, and a lone 0xFF that GBK cannot decode. The last one grows from one byte
    // to the three bytes of U+FFFD in UTF-8. The change has to come before the first run that
    // reads it.
    router->Mutate([](emulator::RouterState& s) { s.ssid = "Lab\\" + kOfficeGbk + "\xFF"; });
    const Json wifi = ToolJson({kAddress, "wifi"});
    EXPECT_EQ(wifi.at("address").get<std::string>(), kAddress);
    EXPECT_EQ(wifi.at("command").get<std::string>(), "wifi");
    EXPECT_TRUE(wifi.at("ok").get<bool>());
    // The type is checked apart from the value, so that a document saying 1 or "on" in place of
    // true fails on a line of its own.
    EXPECT_TRUE(wifi.at("enabled").is_boolean());
    EXPECT_TRUE(wifi.at("enabled").get<bool>());
    // A backslash survives escaping; a byte that is no GBK becomes U+FFFD.
    EXPECT_EQ(wifi.at("name").get<std::string>(), "Lab\\" + kOfficeUtf8 + "\xEF\xBF\xBD");
    EXPECT_TRUE(wifi.at("channel").is_number());
    EXPECT_EQ(wifi.at("channel").get<double>(), 6);
    EXPECT_EQ(wifi.at("security").get<std::string>(), "psk3");
    // A secret not asked for stands as null: present, never its value.
    EXPECT_TRUE(wifi.contains("key"));
    EXPECT_TRUE(wifi.at("key").is_null());

    const Json wan = ToolJson({kAddress, "wan"});
    EXPECT_TRUE(wan.at("link_up").get<bool>());
    EXPECT_EQ(wan.at("type").get<std::string>(), "dynamic");
    EXPECT_EQ(wan.at("ip").get<std::string>(), "100.64.10.2");
    EXPECT_EQ(wan.at("dns1").get<std::string>(), "100.64.0.53");
    EXPECT_EQ(wan.at("dns2").get<std::string>(), "100.64.0.54");
    EXPECT_EQ(wan.at("pppoe_account").get<std::string>(), "user@isp");
    EXPECT_TRUE(wan.contains("pppoe_password"));
    EXPECT_TRUE(wan.at("pppoe_password").is_null());

    const Json hosts = ToolJson({kAddress, "hosts"});
    // The size is asserted, not just expected, because the lines below index entries 0 and 1 and
    // make no sense on a shorter list.
    ASSERT_EQ(hosts.at("hosts").size(), 2u);
    EXPECT_EQ(hosts.at("hosts").at(0).at("ip").get<std::string>(), "192.168.1.100");
    EXPECT_EQ(hosts.at("hosts").at(0).at("mac").get<std::string>(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(hosts.at("hosts").at(0).at("connection").get<std::string>(), "wireless");
    EXPECT_EQ(hosts.at("hosts").at(1).at("name").get<std::string>(), kOfficeUtf8);
    EXPECT_EQ(hosts.at("hosts").at(1).at("connection").get<std::string>(), "unknown");

    const Json log = ToolJson({kAddress, "log"});
    // The plain log is two lines that each end in a line break. They must become two entries,
    // without a third, empty one for the text after the last break.
    ASSERT_EQ(log.at("entries").size(), 2u);
    EXPECT_EQ(log.at("entries").at(0).get<std::string>(), "Systemstarted");
    EXPECT_EQ(log.at("entries").at(1).get<std::string>(), "DHCPleasegranted");

    const Json detect = ToolJson({kAddress, "detect"});
    EXPECT_TRUE(detect.at("is_wr745n").get<bool>());
}

// Each case gets a router of its own, so the order of the cases does not matter. With a shared
// one, switching the wireless network off in the first case would make the later wifi changes
// fail, since the tool refuses them while the network is off.
TEST_F(ToolTest, ChangesReachTheRouter) {
    using State = emulator::RouterState;
    // The file ends in a line break, yet the checks below expect the passphrase without it: the
    // break ends the line and is no part of the secret.
    const std::string key_file = WriteFile("key", "new-passphrase-1\n");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        // The check gets both the router's state and the emulator itself, because restarts and
        // factory resets are counted on the emulator and are not read from the state.
        std::function<void(const State&, const emulator::Emulator&)> check;
    };
    const Case cases[] = {
        {{kAddress, "wifi", "off"},
         {},
         [](const State& s, auto&) { EXPECT_FALSE(s.wifi_enabled); }},
        {{kAddress, "wifi", "name", kOfficeUtf8},
         {},
         [](const State& s, auto&) { EXPECT_EQ(s.ssid, kOfficeGbk); }},
        {{kAddress, "wifi", "channel", "11"},
         {},
         [](const State& s, auto&) { EXPECT_EQ(s.channel, 11); }},
        {{"--secret-file", key_file, kAddress, "wifi", "security", "psk2"},
         {},
         [](const State& s, auto&) {
             // The tool's word psk2 reaches the router as mode 3, while none is 0. The key from
             // the secret file has to arrive in the same change.
             EXPECT_EQ(s.encryption_mode, 3);
             EXPECT_EQ(s.passphrase, "new-passphrase-1");
         }},
        {{kAddress, "wifi", "security", "none"},
         {},
         [](const State& s, auto&) { EXPECT_EQ(s.encryption_mode, 0); }},
        {{kAddress, "wifi", "key"},
         {"WR745N_SECRET=from-the-environment"},
         [](const State& s, auto&) {
             // No security mode is named on this command line, so the mode is checked along with
             // the key: it must read 4 afterwards, neither 0 for none nor the 3 that psk2 gives.
             EXPECT_EQ(s.encryption_mode, 4);
             EXPECT_EQ(s.passphrase, "from-the-environment");
         }},
        {{kAddress, "wan", "type", "static"},
         {},
         [](const State& s, auto&) { EXPECT_EQ(s.wan_type, 1); }},
        {{kAddress, "wan", "type", "pppoe"},
         {},
         [](const State& s, auto&) { EXPECT_EQ(s.wan_type, 2); }},
        {{"--secret-file", key_file, kAddress, "wan", "account", "alice@isp"},
         {},
         [](const State& s, auto&) {
             // The router starts with a dynamic link, as the wan command shows in the tests above.
             // A 2 here therefore proves that giving an account also switches the link to PPPoE,
             // without a separate "wan type pppoe".
             EXPECT_EQ(s.wan_type, 2);
             EXPECT_EQ(s.pppoe_account, "alice@isp");
             EXPECT_EQ(s.pppoe_password, "new-passphrase-1");
         }},
        {{"--yes", kAddress, "reboot"},
         {},
         [](const State&, auto& r) { EXPECT_EQ(r.RebootCount(), 1); }},
        {{"--yes", kAddress, "factory-reset"},
         {},
         [](const State&, auto& r) { EXPECT_EQ(r.FactoryResetCount(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // This replaces the router that the fixture started, so router must be read afresh after
        // it, as the check below does. A pointer or state taken before this line would describe
        // the old router.
        StartRouters(OneRouter());
        const ToolRun run = Tool(c.args, c.environment);
        EXPECT_EQ(run.status, 0) << run.err;
        // A change has to report something on standard output; silence counts as a failure even
        // with status 0.
        EXPECT_NE(run.out, "");
        // The effect is read from the router and not from the tool's report, so a tool that claims
        // success without changing anything fails here.
        c.check(router->State(), *router);
        EXPECT_THAT(router->MalformedRequests(), ::testing::IsEmpty());
    }
}

// Each failure with its kind, its line, and its exit status: 1, or the
// kind's own with --exit-codes=detailed.
TEST_F(ToolTest, FailuresSayWhatWentWrongInOneLine) {
    const std::string wrong_password = WriteFile("wrong", "not-the-password\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // May be nullptr, which gives an empty function. The loop tests for that before calling,
        // since calling an empty std::function throws.
        std::function<void(emulator::Emulator&)> prepare;
        const char* kind;
        const char* says;
        int detailed_status;
    };
    // A case names the failure twice, once as the kind a program reads and once as words a person
    // reads. The kind "failed" has no status of its own and stays at 1 even with detailed
    // statuses; the other kinds here run from 4 to 8.
    const Case cases[] = {
        {"nothing listens", {"127.0.0.9", "info"}, nullptr, "unreachable", "unreachable", 4},
        {"wrong password",
         {"--password-file", wrong_password, kAddress, "info"},
         nullptr,
         "credentials-refused",
         "refused the user name or password",
         5},
        {"another model",
         {kAddress, "detect"},
         [](emulator::Emulator& r) { r.Mutate([](auto& s) { s.model = "TL-WR841N"; }); },
         "other-model",
         "not a TL-WR745N",
         6},
        {"start page refused",
         {kAddress, "info"},
         [](emulator::Emulator& r) {
             // The fault has to last for two requests of this page at least, because every case
             // runs the tool twice.
             r.SetFault(kStartPage, {emulator::Fault::Kind::Status, 503});
         },
         "http-error",
         "HTTP status 503",
         7},
        {"no answer in time",
         {"--timeout", "0.5", kAddress, "info"},
         [](emulator::Emulator& r) {
             // The stall of 2 s is four times the limit of 0.5 s given on the command line, so the
             // limit ends the wait and not a late answer. The message must quote the limit as it
             // was typed, 0.5.
             r.SetFault(kStartPage, {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(2)});
         },
         "timed-out",
         "no result within 0.5 s",
         8},
        {"status page refused",
         {kAddress, "info", "firmware"},
         [](emulator::Emulator& r) {
             // Only the status page fails here and the start page still answers. The router is
             // thus reached and the login passes, and the error belongs to the one value being
             // read: "failed", not "http-error" as in the start page case.
             r.SetFault(kStatusPage, {emulator::Fault::Kind::Status, 500});
         },
         "failed",
         "reading the firmware version failed",
         1},
        {"wireless off",
         {kAddress, "wifi", "name", "Other"},
         [](emulator::Emulator& r) { r.Mutate([](auto& s) { s.wifi_enabled = false; }); },
         "failed",
         "switch it on first",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults and changed models stay with the emulator, so a fresh one keeps a case from
        // inheriting the trouble of the case before it.
        StartRouters(OneRouter());
        if (c.prepare) c.prepare(*router);
        std::vector<std::string> detailed = c.args;
        // The option is put in front of everything else, the address included. The copy leaves
        // c.args as it was for the second run.
        detailed.insert(detailed.begin(), "--exit-codes=detailed");
        EXPECT_EQ(Tool(detailed).status, c.detailed_status);
        ToolRun run;
        // The second run is without the option, so every kind collapses to status 1. The run is
        // handed out as well, because the document alone shows neither the status nor standard
        // error.
        const Json document = ToolJson(c.args, &run);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(document.at("ok").get<bool>());
        EXPECT_EQ(document.at("error").at("kind").get<std::string>(), c.kind);
        EXPECT_THAT(document.at("error").at("message").get<std::string>(), HasSubstr(c.says));
        // The tool's own line: exactly one, naming the problem.
        const auto first = run.err.find("wr745nctl: ");
        // This must stop the test: npos + 1 wraps round to 0, and the next search would start from
        // the beginning and mean nothing.
        ASSERT_NE(first, std::string::npos) << run.err;
        // The search resumes one character after the first match, so that match is not found again
        // and a hit means a second line from the tool.
        EXPECT_EQ(run.err.find("wr745nctl: ", first + 1), std::string::npos) << run.err;
        // The same phrase is required in the JSON message and on standard error, so the two cannot
        // drift apart.
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

// A router that takes connections and never answers: the command waits
// out the next-byte limit, the diagnosis once more, and the message names
// the limit that ended the wait and the total that the tool took.
TEST_F(ToolTest, SilentRouterIsReportedWithTheWaitsItCost) {
    // An address of its own within the loopback range, so that this listener can take port 80
    // while the emulated router holds the same port at its own address.
    const std::string silent = "127.0.0.5";
    // Listening without ever accepting: the kernel completes each connection
    // and nothing is ever sent on it.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(80);
    inet_pton(AF_INET, silent.c_str(), &where.sin_addr);
    // Port 80 is a privileged port on a usual Linux system, so without the right to bind it the
    // test ends here.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    // The queue has room for all the tool's connections, though none is ever taken from it. If it
    // were full, a connection would hang before being made, which is another failure than a router
    // that connects and stays silent.
    ASSERT_EQ(listen(listener, 16), 0);

    ToolRun run;
    const Json document = ToolJson({silent, "detect"}, &run);
    // The listener must stay open until the tool has ended. Closed earlier, it would turn the
    // silence into refused or reset connections.
    close(listener);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "unreachable");
    const std::string& message = document.at("error").at("message").get<std::string>();
    EXPECT_THAT(message,
                HasSubstr("no answer within " + std::to_string(kNextByteTimeoutSeconds) + " s"));
    // The match keeps iterators into message, so message must outlive it and stay unchanged while
    // total is in use.
    std::smatch total;
    // An assertion, because without a match the group is empty and std::stod would throw on it. A
    // message with "; 25 s in all" would give 25.
    ASSERT_TRUE(std::regex_search(message, total, std::regex("; (\\d+) s in all"))) << message;
    const double stated = std::stod(total[1]);
    // The message gives whole seconds, while the measured time has fractions and includes starting
    // and ending the process; two seconds of slack cover both.
    EXPECT_NEAR(stated, run.seconds, 2) << message;
    // One limit for the command and one for the diagnosis make twice the limit the least total. A
    // smaller figure would mean that one of the two waits was left out.
    EXPECT_GE(stated, 2 * kNextByteTimeoutSeconds) << message;
    EXPECT_THAT(run.err, HasSubstr(message));
}

// The plug-in refuses a key for a network without security, and restarts
// the router all the same: the refusal is reported as the router's state,
// not as a router that cannot be reached while it restarts. A router that
// cannot be read at all gets no refusal.
TEST_F(ToolTest, WifiKeyWithoutSecurityReportsTheRefusal) {
    // "The encryption service is not switched on, so no password needs to
    // be set", the plug-in's message.
    const std::string refusal =
        "\xE6\x9C\xAA\xE5\xBC\x80\xE5\x90\xAF\xE5\x8A\xA0\xE5\xAF\x86\xE6\x9C\x8D\xE5\x8A\xA1"
        "\xEF\xBC\x8C\xE6\x97\xA0\xE9\x9C\x80\xE8\xAE\xBE\xE7\xBD\xAE\xE5\xAF\x86\xE7\xA0\x81";
    struct Case {
        const char* name;
        std::string address;
        const char* kind;
        const char* says;
        bool refused;  // the plug-in's refusal is on standard error
    };
    const Case cases[] = {
        {"security off", kAddress, "failed",
         "setting the key was refused: the wireless network has no security", true},
        {"nothing listens", "127.0.0.9", "unreachable", "unreachable", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = OneRouter();
        // Two seconds of downtime make the restart noticeable. A tool that asked for the state
        // during it and gave up would report a router out of reach, and the first case would fail
        // on its kind.
        options.reboot_downtime = std::chrono::milliseconds(2000);
        StartRouters(std::move(options));
        // This has to follow StartRouters, which replaces the router. Mode 0 is no security, the
        // condition under which the key is refused.
        router->Mutate([](auto& s) { s.encryption_mode = 0; });
        ToolRun run;
        // The second case runs with the emulator up as well, but names an address where nothing
        // listens, so the key never gets to the router prepared here.
        const Json document = ToolJson(
            {"--secret-file", WriteFile("key", "a-new-key-1\n"), c.address, "wifi", "key"}, &run);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(document.at("error").at("kind").get<std::string>(), c.kind);
        EXPECT_THAT(document.at("error").at("message").get<std::string>(), HasSubstr(c.says));
        // Comparing two truth values checks both directions: the refusal must be there in the
        // first case and must be absent in the second.
        EXPECT_EQ(run.err.find(refusal) != std::string::npos, c.refused) << run.err;
    }
}

TEST_F(ToolTest, ModuleMessagesReachStandardErrorAsUtf8) {
    router->Mutate([](auto& s) { s.wifi_enabled = false; });
    // Channel 3 is within 1 to 13, so the tool's own check lets it pass and the refusal has to
    // come from the module. That gives status 1, where a bad channel number gives 2.
    const ToolRun run = Tool({kAddress, "wifi", "channel", "3"});
    EXPECT_EQ(run.status, 1);
    // The module's refusal: "wireless is not enabled!" in Chinese.
    EXPECT_THAT(
        run.err,
        HasSubstr("\xE6\x97\xA0\xE7\xBA\xBF\xE6\x9C\xAA\xE5\x90\xAF\xE7\x94\xA8\xEF\xBC\x81\n"));
}

// One router serves all the cases and its list of requests is checked once at the end, so a single
// request from any of them fails the test.
TEST_F(ToolTest, UsageErrorsExitTwoWithoutTouchingTheRouter) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Options may stand before the address or after the command. An optional value counts only
    // behind an equals sign: --wait=5 carries a value, while in "--wait soon" the second word is
    // an extra argument.
    const Case cases[] = {
        {{kAddress}, "no command"},
        {{kAddress, "frobnicate"},
         "unknown command \"frobnicate\": the commands are detect, info, wifi, wan, hosts, log, "
         "reboot, factory-reset, backup and restore"},
        // The nearest of the commands that may stand there.
        {{kAddress, "wifi", "nmae"},
         "unknown wifi command \"nmae\": did you mean name? The wifi commands are on, off, "
         "name, channel, security and key"},
        {{kAddress, "wfii"}, "unknown command \"wfii\": did you mean wifi? The commands are"},
        {{kAddress, "info", "firm"}, "did you mean firmware? The info commands are"},
        {{kAddress, "WAN", "type", "pppoe"}, "did you mean wan?"},
        {{kAddress, "firmware"}, "did you mean info firmware?"},
        {{"wifi", "name", "Office"}, "unknown command \"name\": did you mean wifi name?"},
        {{"help", "wifi", "nmae"}, "did you mean name?"},
        // Characters no host name holds are no name to look up.
        {{"router!1", "info"}, "\"router!1\" is not a router address: no host name holds '!'"},
        {{"a,b", "info"}, "no host name holds ','"},
        {{"a;b", "info"}, "no host name holds ';'"},
        {{"b\u00FCcher.example", "info"}, "its ASCII form (xn--...)"},
        {{"--exit-codes=loud", kAddress, "info"}, "--exit-codes is simple or detailed"},
        {{kAddress, "wifi", "channel", "14"}, "1 to 13"},
        {{kAddress, "wifi", "channel", "six"}, "not a whole number"},
        {{kAddress, "wifi", "name"}, "missing argument"},
        {{kAddress, "wifi", "on", "now"}, "unexpected argument"},
        {{kAddress, "wifi", "security", "psk9"}, "none, wep, psk1, psk2 or psk3"},
        {{kAddress, "wan", "type", "cable"}, "static, dynamic or pppoe"},
        {{"127.0.0.1:8080", "info"}, "not a router address"},
        // Zero-padded or octal numbers would reach another router.
        {{"127.000.000.001", "info"}, "four decimal numbers 0-255"},
        {{"--password", "x", kAddress, "info"}, "--password-file"},
        {{"--jobs", "4", kAddress, "info"}, "fleet mode"},
        {{kAddress, "reboot"}, "--yes"},
        {{kAddress, "factory-reset"}, "--yes"},
        {{kAddress, "wifi", "key"}, "WR745N_SECRET"},
        {{"--bogus", kAddress, "info"}, "unknown option"},
        // A negative number is a word, not an option.
        {{kAddress, "wifi", "channel", "-1"}, "the channel is 1 to 13, not -1"},
        // Long names count only in full.
        {{"--us", "bob", kAddress, "info"}, "unknown option --us"},
        {{"--json=yes", kAddress, "info"}, "--json takes no value"},
        {{kAddress, "info", "--user"}, "--user needs a value"},
        {{"-pAdm1n", kAddress, "info"}, "-p is not accepted"},
        // One output format, and the flags only some commands take.
        {{"--json", "--csv", kAddress, "info"}, "--json and --csv cannot be used together"},
        {{"--csv", kAddress, "info", "--json"}, "--json and --csv cannot be used together"},
        {{"-q", "--progress", "fleet", "info"}, "-q and --progress cannot be used together"},
        {{"--dry-run", kAddress, "wifi"}, "--dry-run is for the commands that change"},
        {{kAddress, "wifi", "on", "--wait"}, "--wait belongs to the commands that restart"},
        {{kAddress, "info", "--wait=5"}, "--wait belongs to the commands that restart"},
        {{"--yes", kAddress, "reboot", "--wait", "soon"}, "unexpected argument \"soon\""},
        {{"--yes", "--wait=-1", kAddress, "reboot"}, "--wait needs a number of seconds"},
        {{"--timeout", "never", kAddress, "info"}, "--timeout needs a number of seconds"},
        {{"--config", directory + "/missing", kAddress, "info"},
         "cannot read the configuration file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_THAT(run.err, HasSubstr("--help"));
        // Standard output stays empty, so a script that captures it never takes an error text for
        // a result.
        EXPECT_EQ(run.out, "");
    }
    // No password from anywhere, and no terminal to ask on.
    const ToolRun run = RunTool({{kAddress, "info"}, {}, {}, {}});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("WR745N_PASSWORD"));
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

TEST_F(ToolTest, ModuleThatCannotBeLoadedExitsThree) {
    // Two ways to fail: a path where nothing stands, and a file that exists but is no shared
    // library. Both must give status 3, apart from 2 for usage and 1 for a failed command.
    for (const std::string& module : {directory + "/missing.so", password_file}) {
        const ToolRun run = Tool({"--module", module, kAddress, "info"});
        EXPECT_EQ(run.status, 3);
        EXPECT_THAT(run.err, HasSubstr("cannot load the module " + module));
    }
}

TEST_F(ToolTest, HelpForTheToolAndEachCommand) {
    const ToolRun tool = Tool({"--help"});
    EXPECT_EQ(tool.status, 0);
    for (const char* usage : {"detect",
                              "info",
                              "wifi on|off",
                              "wifi name NAME",
                              "wifi channel N",
                              "wifi security MODE",
                              "wifi key",
                              "wan type static|dynamic|pppoe",
                              "wan account NAME",
                              "hosts",
                              "log",
                              "reboot",
                              "factory-reset",
                              "fleet --inventory FILE",
                              "WR745N_PASSWORD",
                              "reboot [--wait [SECONDS]]",
                              "--timeout SECONDS",
                              "-q, --quiet",
                              "--dry-run",
                              "--wait [SECONDS]",
                              "--config FILE",
                              "XDG_CONFIG_HOME",
                              "Examples:",
                              "= + - @ TAB or CR gets a ' in front",
                              "shown as \\xHH",
                              "/usr/share/wr745n-tools/schema/",
                              "wr745nctl help [fleet] [COMMAND]",
                              "--exit-codes simple|detailed",
                              "4 unreachable",
                              "5 credentials-refused, 6 other-model",
                              "7 http-error",
                              "8 timed-out",
                              "9 when they failed in different ways"}) {
        // This entry stands for two lines of the help, so it is split into "wifi on" and "wifi
        // off". The std::string is needed because == on two char pointers would compare addresses
        // and not the text.
        if (std::string(usage) == "wifi on|off") {
            EXPECT_THAT(tool.out, HasSubstr("wifi on"));
            EXPECT_THAT(tool.out, HasSubstr("wifi off"));
            continue;
        }
        EXPECT_THAT(tool.out, HasSubstr(usage));
    }
    // Help works with and without an address, so nobody needs a router at hand to read it.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"wifi", "name", "--help"}, {kAddress, "wifi", "name", "--help"}}) {
        const ToolRun command = Tool(args);
        EXPECT_EQ(command.status, 0);
        EXPECT_THAT(command.out, HasSubstr("Usage: wr745nctl [OPTIONS] ADDRESS wifi name NAME"));
        EXPECT_THAT(command.out, HasSubstr("Example:"));
        // A command with nothing under it must not show an empty list of commands.
        EXPECT_THAT(command.out, Not(HasSubstr("Commands:")));
    }
    const ToolRun fleet = Tool({"fleet", "--help"});
    EXPECT_THAT(fleet.out, HasSubstr("--jobs N"));
    // A command with others under it lists them.
    const ToolRun wifi = Tool({"wifi", "--help"});
    // The heading and the first row are matched together, which pins "wifi on" as the first entry
    // of the list.
    EXPECT_THAT(wifi.out, HasSubstr("Commands:\n  wifi on "));
    EXPECT_THAT(wifi.out, HasSubstr("\n  wifi key "));
    EXPECT_THAT(wifi.out, Not(HasSubstr("  wan ")));
    // `help [fleet] [COMMAND]` is --help by another name.
    const std::pair<std::vector<std::string>, const ToolRun*> named[] = {
        {{"help"}, &tool},
        {{"help", "fleet"}, &fleet},
        {{"help", "wifi"}, &wifi},
        {{"help", "fleet", "wifi"}, &wifi},
    };
    // Each form is compared in full with the output of a run above, so its text is not repeated
    // here. "help fleet wifi" must give the help of wifi, not that of fleet.
    for (const auto& [args, same_as] : named) {
        const ToolRun help = Tool(args);
        EXPECT_EQ(help.status, 0) << help.err;
        EXPECT_EQ(help.out, same_as->out);
        EXPECT_EQ(help.err, "");
    }
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace wr745n::tool_testing
