// The program's options, the numbering of router addresses and the
// password file.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "command_line.h"
#include "private_directory.h"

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
    // Has to be an ASSERT, as the lines below dereference the result; the parser's own message is
    // shown when it fails.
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
    // Neighbouring routers are told apart by their firmware when no state is given for them.
    EXPECT_NE(routers[0].state.firmware, routers[1].state.firmware);
    EXPECT_EQ(many->emulator.latency, std::chrono::milliseconds(20));
    EXPECT_DOUBLE_EQ(many->emulator.failure_rate, 0.25);
}

// Each line must be refused with some message; the exact wording is left to the next test. The
// last two cover an option that ends the line without its value and an option that does not exist.
TEST(CommandLine, RefusesBadUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "http"},
        {"--routers", "0"},
        {"--failure-rate", "2"},
        // Numbers are the whole word and nothing else.
        {"--failure-rate", ""},
        {"--failure-rate", " 0.5"},
        {"--failure-rate", "nan"},
        {"--port", "80 "},
        {"--latency-ms", "-1"},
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

TEST(CommandLine, TellsEachMistakeForWhatItIs) {
    const struct {
        // Some rows hold more than one thing to report, and the expected text fixes which is
        // named: --port=0 with --he is refused for --he. An unknown option written with a value is
        // named without it, so --verbose=1 is reported as --verbose.
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--verbose"}, "unknown option --verbose"},
        {{"--verbose=1"}, "unknown option --verbose"},
        {{"-x"}, "unknown option -x"},
        // The start of a name is no option, however clearly it means one.
        {{"--rout", "2"}, "unknown option --rout"},
        {{"--dump"}, "unknown option --dump"},
        {{"--port=0", "--he"}, "unknown option --he"},
        {{"--latency-ms"}, "--latency-ms needs a value"},
        {{"--reboot-slow=yes"}, "--reboot-slow takes no value"},
        {{"--port", "http"}, "bad value for --port: http"},
        {{"--routers", "2", "extra"}, "unknown argument extra"},
        {{"--listen", "127.255.255.253", "--routers", "3"},
         "--routers 3 from 127.255.255.253 would run past 127.255.255.254"},
        {{"--listen", "255.255.255.254", "--routers", "2"},
         "--routers 2 from 255.255.255.254 would run past 255.255.255.254"},
        {{"--listen", "127.255.255.255", "--routers", "1"},
         "--routers 1 from 127.255.255.255 would run past 127.255.255.254"},
        {{"--listen", "127.255.255.255"}, "--listen 127.255.255.255 lies past 127.255.255.254"},
        {{"--list-pages", "--dump-state"},
         "--list-pages and --dump-state print one thing each; give one of them"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, &error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, ValuesInEitherFormAndTheLastRoutersAddress) {
    std::string error;
    auto program = ParseCommandLine({"--port=8080", "--user", "--odd", "--reboot-slow", "--listen",
                                     "127.255.255.253", "--routers", "2"},
                                    &error);
    ASSERT_TRUE(program) << error;
    EXPECT_EQ(program->emulator.port, 8080);
    EXPECT_EQ(program->emulator.user, "--odd");  // a value, even when it looks like an option
    EXPECT_TRUE(program->emulator.reboot_slow);
    ASSERT_EQ(program->emulator.routers.size(), 2u);
    EXPECT_EQ(program->emulator.routers[1].address, "127.255.255.254");

    // A second parse in the same process starts afresh.
    auto help = ParseCommandLine({"--help"}, &error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->show_help);
}

// Where a kind has two names, both must give the same fault. An argument sets only the field that
// its kind uses, and the other fields are expected at their defaults.
TEST(CommandLine, FaultKindsByEitherNameWithTheirArguments) {
    using Kind = Fault::Kind;
    // A fresh Fault supplies the expected values that are not written out. Most rows do spell out
    // 500 and 35000, so a change to those defaults has to be made in the table as well.
    const Fault defaults;
    const struct {
        const char* option;
        const char* path;
        Kind kind;
        // The argument ends up in a different field for each kind: status:302 here, stall:250 in
        // duration_ms and huge-body:4096 in size. A huge fault without an argument is expected at
        // 64 << 20, which is 67108864 bytes.
        int status;
        long long duration_ms;
        size_t size;
    } cases[] = {
        {"*=status", "*", Kind::Status, 500, defaults.duration.count(), defaults.size},
        {"/userRpm/StatusRpm.htm=status:302", "/userRpm/StatusRpm.htm", Kind::Status, 302,
         defaults.duration.count(), defaults.size},
        {"/=close", "/", Kind::CloseBeforeAnswer, 500, 35000, defaults.size},
        {"/=close-before-answer", "/", Kind::CloseBeforeAnswer, 500, 35000, defaults.size},
        {"/=reset", "/", Kind::ResetMidBody, 500, 35000, defaults.size},
        {"/=reset-mid-body", "/", Kind::ResetMidBody, 500, 35000, defaults.size},
        {"/=stall", "/", Kind::Stall, 500, 35000, defaults.size},
        {"/=stall:250", "/", Kind::Stall, 500, 250, defaults.size},
        {"/=no-final-newline", "/", Kind::NoFinalLineFeed, 500, 35000, defaults.size},
        {"/=no-final-line-feed", "/", Kind::NoFinalLineFeed, 500, 35000, defaults.size},
        {"/=chunked", "/", Kind::Chunked, 500, 35000, defaults.size},
        {"/=empty", "/", Kind::EmptyBody, 500, 35000, defaults.size},
        {"/=empty-body", "/", Kind::EmptyBody, 500, 35000, defaults.size},
        {"/=non-http", "/", Kind::NonHttp, 500, 35000, defaults.size},
        {"/=huge", "/", Kind::HugeBody, 500, 35000, size_t{64} << 20},
        {"/=huge-body:4096", "/", Kind::HugeBody, 500, 35000, 4096},
    };
    std::vector<std::string> args;
    // All cases go into a single command line, so the test also shows that --fault may be repeated
    // and that the faults keep their order.
    for (const auto& c : cases) args.insert(args.end(), {"--fault", c.option});
    std::string error;
    auto program = ParseCommandLine(args, &error);
    ASSERT_TRUE(program) << error;
    // The loop below indexes the faults by case number, so a differing count must end the test
    // here.
    ASSERT_EQ(program->faults.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& [path, fault] = program->faults[i];
        // Names the option in a failure, which the shared command line could not tell apart.
        SCOPED_TRACE(c.option);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(fault.kind, c.kind);
        EXPECT_EQ(fault.status, c.status);
        EXPECT_EQ(fault.duration.count(), c.duration_ms);
        EXPECT_EQ(fault.size, c.size);
    }
}

// Covers both halves of PATH=KIND. A missing equals sign is reported with the whole text, an empty
// path leaves nothing after the colon of the message, and a path must not carry a query string.
// Arguments are tried just outside their range, such as 199 where statuses start at 200, and as an
// empty text after the colon, which differs from giving no argument.
TEST(CommandLine, RefusesFaultsThatCannotBeServed) {
    const struct {
        const char* option;
        const char* error;
    } cases[] = {
        {"close", "--fault takes PATH=KIND[:ARG], not close"},
        {"StatusRpm.htm=close", "--fault path must start with / or be *: StatusRpm.htm"},
        {"=close", "--fault path must start with / or be *: "},
        {"/a.htm?x=close", "--fault path without query string: /a.htm?x"},
        {"/=slow",
         "unknown fault kind slow (known: status, close, reset, stall, stall-mid-body, "
         "slow-status-line, no-final-newline, "
         "chunked, empty, non-http, huge)"},
        {"/=close:1", "fault close takes no argument"},
        {"/=status:199", "fault status takes a status from 200 to 599 after its colon, not 199"},
        {"/=stall:-1", "fault stall takes milliseconds up to a day after its colon, not -1"},
        {"/=huge:", "fault huge takes a size in bytes up to 1 TiB after its colon, not "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine({"--fault", c.option}, &error)) << c.option;
        EXPECT_EQ(error, c.error);
    }
}

// The limit counts the password without its line end, so 4096 characters pass with CR LF, and also
// with no line end at all. File size cannot decide this: the longest password with CR LF and a
// password of 4097 characters with LF both make 4098 bytes, yet only the first is accepted.
TEST(CommandLine, PasswordIsTheFirstLineOfAtMost4096Bytes) {
    const std::string longest(4096, 'p');
    const struct {
        std::string content;
        // An empty file is not a refusal: it is expected to parse and to give an empty password,
        // which is why the two are kept apart here.
        std::optional<std::string> password;  // nullopt: refused
    } cases[] = {
        {"secret\nsecond line\n", "secret"},
        {"secret\r\n", "secret"},
        {"secret", "secret"},
        {"", ""},
        {longest + "\r\n", longest},
        {longest, longest},
        {longest + "p", std::nullopt},
        {longest + "p\n", std::nullopt},
        {longest + "pp\n", std::nullopt},
    };
    const ::wr745n::testing::ScratchDirectory scratch("emulator-command-line");
    const std::string path = scratch.PathOf("password");
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the parser opens it. Binary mode keeps CR LF and LF exactly as the
        // case spells them, and truncation removes what a longer case left behind.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        std::string error;
        auto program = ParseCommandLine({"--password-file", path}, &error);
        // The size stands for the case in a failure message, as the content itself can run to 4099
        // bytes.
        SCOPED_TRACE(c.content.size());
        if (c.password) {
            ASSERT_TRUE(program) << error;
            EXPECT_EQ(program->emulator.password, *c.password);
        } else {
            EXPECT_FALSE(program);
            // The refusal must name the file and the limit, so that a failure to open the file
            // cannot pass for it.
            EXPECT_EQ(error,
                      "the first line of password file " + path + " is longer than 4096 bytes");
        }
    }
}

}  // namespace
}  // namespace wr745n::emulator
