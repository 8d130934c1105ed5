// Secrets: never on the argument list, never in the output unless asked
// for, typed without echo; and the questions asked before a reboot or reset.
#include <gmock/gmock.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "peer_access.h"
#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// /proc/<pid>/cmdline or /proc/<pid>/environ.
std::string ProcFileOf(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(ToolTest, SecretsReadFromTheRouterAreShownOnlyWhenAsked) {
    const auto state = router->State();
    for (const char* format : {"--json", "--csv", "--yes"}) {  // --yes: plain text
        for (const char* command : {"wifi", "wan"}) {
            SCOPED_TRACE(std::string(format) + " " + command);
            const ToolRun run = Tool({format, kAddress, command});
            EXPECT_EQ(run.status, 0) << run.err;
            for (const auto& secret : {state.passphrase, state.pppoe_password, kAdminPassword}) {
                EXPECT_THAT(run.out + run.err, Not(HasSubstr(secret)));
            }
        }
    }
    EXPECT_THAT(Tool({"--show-secrets", kAddress, "wifi"}).out, HasSubstr(state.passphrase));
    EXPECT_THAT(Tool({"--show-secrets", "--csv", kAddress, "wan"}).out,
                HasSubstr(state.pppoe_password));
    EXPECT_EQ(ToolJson({"--show-secrets", kAddress, "wifi"}).at("key").get<std::string>(),
              state.passphrase);
}

// The environment a process started with stays readable in /proc for as
// long as it runs, whatever unsetenv takes out of environ.
TEST_F(ToolTest, NoSecretStandsOnTheArgumentListOrInTheEnvironment) {
    // The lists are read once the tool's first request has arrived, long past
    // its start; the slow answer keeps it running meanwhile.
    auto options = OneRouter();
    options.latency = std::chrono::milliseconds(150);
    const std::string new_key = "brand-new-key-42";
    const std::string key_file = WriteFile("key", new_key + "\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"from files",
         {"--password-file", password_file, "--secret-file", key_file, kAddress, "wifi", "key"},
         {}},
        {"from variables",
         {kAddress, "wifi", "key"},
         {"WR745N_PASSWORD=" + kAdminPassword, "WR745N_SECRET=" + new_key}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouters(options);
        std::string command_line, environment;
        const ToolRun run =
            RunTool({c.args, c.environment, {}, [&](pid_t pid) {
                         EXPECT_TRUE(router->WaitForRequests(1, std::chrono::seconds(10)));
                         command_line = ProcFileOf(pid, "cmdline");
                         environment = ProcFileOf(pid, "environ");
                     }});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(command_line, HasSubstr("wifi"));  // it was the tool's list
        EXPECT_THAT(environment, HasSubstr("PATH="));  // and its environment
        for (const std::string& secret : {kAdminPassword, new_key}) {
            EXPECT_THAT(command_line, Not(HasSubstr(secret)));
            EXPECT_THAT(environment, Not(HasSubstr(secret)));
        }
        EXPECT_EQ(router->State().passphrase, new_key);
        EXPECT_THAT(run.out + run.err, Not(HasSubstr(new_key)));
    }
}

// Both variables are taken out of the environment at start, whether or not
// the command uses them: a command that never reads WR745N_SECRET must not
// leave it in /proc/PID/environ for its whole run.
TEST_F(ToolTest, SecretVariablesLeaveTheEnvironmentWhetherUsedOrNot) {
    auto options = OneRouter();
    options.latency = std::chrono::milliseconds(150);
    StartRouters(options);
    const std::string unused_secret = "never-used-secret-8";
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"the password from its file", {"--password-file", password_file, kAddress, "info"}},
        {"the password from its variable", {kAddress, "info"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearRequests();
        std::string environment;
        const ToolRun run =
            RunTool({c.args,
                     {"WR745N_PASSWORD=" + kAdminPassword, "WR745N_SECRET=" + unused_secret},
                     {},
                     [&](pid_t pid) {
                         EXPECT_TRUE(router->WaitForRequests(1, std::chrono::seconds(10)));
                         environment = ProcFileOf(pid, "environ");
                     }});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(environment, HasSubstr("PATH="));
        EXPECT_THAT(environment, Not(HasSubstr(unused_secret)));
        EXPECT_THAT(environment, Not(HasSubstr(kAdminPassword)));
    }
}

// From its start the tool writes no core file (here one would land in the
// directory it runs in) and no other process of the user may read its
// memory or environment: SIGABRT while it holds the password leaves nothing.
TEST_F(ToolTest, HoldsItsSecretsWhereNoCoreFileOrOtherProcessReachesThem) {
    const std::string backup = directory + "/backup.json";
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    const std::string cores = directory + "/cores";
    ASSERT_EQ(mkdir(cores.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a new key", {"--password-file", password_file, kAddress, "wifi", "key"}},
        {"a restore with its backup's key and PPPoE password",
         {"--password-file", password_file, "--yes", kAddress, "restore", backup}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto options = OneRouter();
        options.latency = std::chrono::seconds(2);
        StartRouters(options);
        router->Mutate([](emulator::RouterState& state) { state.channel = 11; });
        ToolCall call{c.args, {"WR745N_SECRET=core-held-key-77"}, {}, [&](pid_t pid) {
                          EXPECT_TRUE(router->WaitForRequests(1, std::chrono::seconds(10)));
                          for (const char* entry : {"mem", "environ", "maps"}) {
                              EXPECT_FALSE(wr745n::testing::PeerMayRead(pid, entry)) << entry;
                          }
                          EXPECT_THAT(wr745n::testing::CoreFileLimit(pid),
                                      ::testing::MatchesRegex("Max core file size +0 +0 +bytes *"));
                          kill(pid, SIGABRT);
                      }};
        // Started as a user's program is, without the capability to trace
        // any process, and allowed any core file size.
        call.without_capabilities = {CAP_SYS_PTRACE};
        call.core_directory = cores;
        const ToolRun run = RunTool(call);
        EXPECT_EQ(run.status, 128 + SIGABRT) << run.err;
        EXPECT_FALSE(run.dumped_core);
        EXPECT_TRUE(std::filesystem::is_empty(cores));
    }
}

// Only a regular file's first line is read, up to the limit: a device or a
// directory is refused before it is read from.
TEST_F(ToolTest, SecretFilesAreReadWithALimit) {
    const std::string long_line = WriteFile("long", std::string(10000, 's') + "\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--password-file", "/dev/zero", kAddress, "info"},
         "secret file /dev/zero is a character device, not a regular file"},
        {{"--password-file", long_line, kAddress, "info"},
         "secret file " + long_line + " is longer than 4096 bytes"},
        {{"--password-file", password_file, "--secret-file", "/dev/zero", kAddress, "wifi", "key"},
         "secret file /dev/zero is a character device, not a regular file"},
        {{"--password-file", directory, kAddress, "info"},
         "secret file " + directory + " is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = RunTool({c.args, {}, {}, {}});
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_THAT(run.err, Not(HasSubstr("ss")));
    }
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

// A wireless key the router or its clients would not take is refused before
// the router is contacted; a key for `wifi key`, whose mode the router
// holds, must fit one of the two rules, and then the mode's.
TEST_F(ToolTest, NewKeysFollowTheWpaAndWepRules) {
    const std::string hex64(64, 'a');
    struct Case {
        std::vector<std::string> words;
        std::string key;
        int status;
        const char* says;  // on standard error; empty when the key is taken
    };
    const Case cases[] = {
        {{"wifi", "security", "psk2"}, "short12", 2, "a WPA pre-shared key is 8 to 63"},
        {{"wifi", "security", "psk2"}, std::string(64, 'g'), 2, "or 64 hexadecimal digits"},
        {{"wifi", "security", "psk1"}, hex64 + "b", 2, "a WPA pre-shared key"},
        // Chinese characters: GBK writes them, but no client types them.
        {{"wifi", "security", "psk3"},
         "\xE9\x92\xA5\xE5\x8C\x99\xE9\x92\xA5\xE5\x8C\x99",
         2,
         "printable ASCII"},
        {{"wifi", "security", "wep"}, "abcdef", 2, "a WEP key is 5 or 13"},
        {{"wifi", "security", "wep"}, "0123456789abcdef", 2, "or 10 or 26 hexadecimal digits"},
        {{"wifi", "key"}, "abc1234", 2, "a WPA pre-shared key is 8 to 63"},
        {{"wifi", "security", "psk2"}, hex64, 0, ""},
        {{"wifi", "security", "psk3"}, " 8 to 63 printable: spaces too ", 0, ""},
        {{"wifi", "security", "wep"}, "abcde", 0, ""},
        {{"wifi", "security", "wep"}, "0123456789", 0, ""},
        {{"wifi", "key"}, "a-new-key-1", 0, ""},
        // Five characters fit a WEP key only, and the router uses psk3.
        {{"wifi", "key"}, "abcde", 1, "127.0.0.1 uses the security mode psk3, and a WPA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back() + " with \"" + c.key + "\"");
        StartRouters(OneRouter());
        std::vector<std::string> args = {kAddress};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = Tool(args, {"WR745N_SECRET=" + c.key});
        EXPECT_EQ(run.status, c.status) << run.err;
        const bool taken = c.status == 0;
        if (!taken) {
            EXPECT_THAT(run.err, HasSubstr(c.says));
        }
        EXPECT_EQ(router->RebootCount(), taken ? 1 : 0);
        EXPECT_EQ(router->State().passphrase == c.key || router->State().wep_key == c.key, taken);
        EXPECT_THAT(run.out + run.err, Not(HasSubstr(c.key)));
        if (c.status == 2) {
            EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
        }
    }
}

// The router's pages tell their fields apart by commas, quoted or not: a
// network name, pre-shared key, PPPoE account or password with a comma
// would read back cut at it, and the fields after it shifted. Each is
// refused before the router is contacted; a WEP key, which stands after
// every field that is read, may hold one.
TEST_F(ToolTest, ACommaInATextThePagesQuoteIsRefused) {
    struct Case {
        std::vector<std::string> words;
        std::string secret;
        const char* says;  // empty: taken
    };
    const Case cases[] = {
        {{"wifi", "name", "Cafe, Bar"}, "", "the network name holds a comma"},
        {{"wifi", "key"}, "pass,phrase-1", "the new key holds a comma"},
        {{"wifi", "security", "psk2"}, "pass,phrase-1", "the new key holds a comma"},
        {{"wan", "account", "my,user"}, "pppoe-secret", "the account name holds a comma"},
        {{"wan", "account", "my-user"}, "pppoe,secret", "the PPPoE password holds a comma"},
        {{"wifi", "security", "wep"}, "ab,cd", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back() + " with \"" + c.secret + "\"");
        StartRouters(OneRouter());
        std::vector<std::string> args = {"--yes", kAddress};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const ToolRun run = Tool(args, {"WR745N_SECRET=" + c.secret});
        if (*c.says != '\0') {
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_THAT(run.err, HasSubstr(std::string(c.says) + ", which the router's pages"));
            EXPECT_THAT(run.err, HasSubstr("read back cut at the comma"));
            EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
            if (!c.secret.empty()) {
                EXPECT_THAT(run.err, Not(HasSubstr(c.secret)));
            }
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(router->State().wep_key, c.secret);
        const Json wifi = ToolJson({kAddress, "wifi"});
        EXPECT_EQ(wifi.at("name"), "Office");
        EXPECT_EQ(wifi.at("channel"), 6);
    }
}

TEST_F(ToolTest, PasswordTypedAtThePromptIsNotEchoed) {
    if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminal here";
    const TerminalRun run = RunToolOnTerminal({kAddress, "info", "firmware"}, {},
                                              {{"Password for admin@127.0.0.1: ", kAdminPassword}});
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_THAT(run.transcript, HasSubstr("Firmware"));
    EXPECT_THAT(run.transcript, Not(HasSubstr(kAdminPassword)));
}

TEST_F(ToolTest, NewKeyTypedAtThePromptIsAskedTwice) {
    if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminal here";
    struct Case {
        std::string again;
        int status;
        std::string passphrase_after;
    };
    const std::string original = router->State().passphrase;
    for (const Case& c :
         {Case{"typed-key-0001", 0, "typed-key-0001"}, Case{"typed-key-0002", 2, original}}) {
        StartRouters(OneRouter());
        const TerminalRun run =
            RunToolOnTerminal({"--password-file", password_file, kAddress, "wifi", "key"}, {},
                              {{"New wireless key: ", "typed-key-0001"}, {"Once more: ", c.again}});
        EXPECT_EQ(run.status, c.status) << run.transcript;
        EXPECT_EQ(router->State().passphrase, c.passphrase_after);
        EXPECT_THAT(run.transcript, Not(HasSubstr("typed-key-000")));
    }
}

TEST_F(ToolTest, RebootAndFactoryResetAskOnTheTerminal) {
    if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminal here";
    struct Case {
        const char* command;
        const char* answer;
        int status;
        int reboots;
        int resets;
    };
    const Case cases[] = {
        {"reboot", "n", 1, 0, 0},
        {"reboot", "y", 0, 1, 0},
        {"factory-reset", "y", 1, 0, 0},  // a reset needs the whole word
        {"factory-reset", "yes", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.answer);
        StartRouters(OneRouter());
        const TerminalRun run = RunToolOnTerminal(
            {"--password-file", password_file, kAddress, c.command}, {}, {{"127.0.0.1", c.answer}});
        EXPECT_EQ(run.status, c.status) << run.transcript;
        EXPECT_EQ(router->RebootCount(), c.reboots);
        EXPECT_EQ(router->FactoryResetCount(), c.resets);
    }
}

}  // namespace
}  // namespace wr745n::tool_testing
