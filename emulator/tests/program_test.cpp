// The wr745n-emulator program as a script runs it: the ready line with the
// port actually bound, and usage errors refused before anything is served.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator_fixture.h"
#include "private_directory.h"
#include "program_process.h"

namespace wr745n::emulator::testing {
namespace {

TEST(Program, PortZeroShowsThePortBoundInTheReadyLine) {
    struct Case {
        std::vector<std::string> args;
        std::string first;
        std::string last;  // empty: one router
    };
    const Case cases[] = {
        {{"--port", "0"}, "127.0.0.1", ""},
        {{"--port", "0", "--routers", "3"}, "127.0.1.1", "127.0.1.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        ServingProgram program(c.args);
        const std::string line = program.FirstLine();
        const std::string prefix = "wr745n-emulator: listening on " + c.first + ":";
        ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
        const std::string port_text =
            line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        const std::string rest =
            c.last.empty() ? "" : " .. " + c.last + ":" + port_text + " (3 routers)";
        EXPECT_EQ(line, prefix + port_text + rest);
        const int port = std::stoi(port_text);
        EXPECT_NE(port, 0);
        const std::string& served = c.last.empty() ? c.first : c.last;
        EXPECT_EQ(Get("/", served, "Basic YWRtaW46YWRtaW4=", port).status, 200);
        EXPECT_EQ(program.Stop(), 0);
    }
}

TEST(Program, UsageErrorsExitWithStatus2BeforeServing) {
    const std::string secret(5000, 's');
    const ::wr745n::testing::ScratchDirectory scratch("emulator-program");
    const std::string long_password = scratch.Write("long-password", secret + "\n");

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--verbose"}, "unknown option --verbose"},
        {{"--listen", "127.255.255.200", "--routers", "100"},
         "--routers 100 from 127.255.255.200 would run past 127.255.255.254"},
        {{"--password-file", long_password},
         "the first line of password file " + long_password + " is longer than 4096 bytes"},
        {{"--password-file", "/dev/zero"},
         "the first line of password file /dev/zero is longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const ProgramRun run = RunProgram(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "wr745n-emulator: " + c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find(secret.substr(0, 16)), std::string::npos);  // never what it holds
    }
}

}  // namespace
}  // namespace wr745n::emulator::testing
