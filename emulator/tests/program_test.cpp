// The wr745n-emulator program as a script runs it: the ready line with the
// port actually bound, usage errors refused before anything is served in one
// line, help and version, a refused port, and the password kept from core
// files and from other processes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zolvex/wr745n_version.h>

#include <fstream>

#include <string>
#include <vector>

#include "emulator_fixture.h"
#include "peer_access.h"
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
        // The mistake in one line, then where to look; no usage text.
        EXPECT_EQ(run.err, "wr745n-emulator: " + c.message + "\nSee: wr745n-emulator --help\n");
    }
}

TEST(Program, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunProgram({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Serves emulated TL-WR745N routers", 0), 0u) << run.out;
        for (const char* shown :
             {"Usage: wr745n-emulator [OPTIONS]\n", "\n  --state FILE ",
              "\n  --fault PATH=KIND[:ARG] ", "\n  --version ", "use wr745n-sandbox or --port 0"}) {
            EXPECT_NE(run.out.find(shown), std::string::npos) << shown;
        }
    }
    // Read as soon as it stands, as the first word or after others.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"--port", "0", "--version", "--port", "x"}}) {
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "wr745n-emulator " ZOLVEX_WR745N_VERSION "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(Program, ARefusedPortBelow1024PointsToTheSandboxAndPortZero) {
    // A router already on a port of the system's choosing: that port is taken.
    EmulatorOptions options;
    options.port = 0;
    Emulator taken(options);
    std::string error;
    ASSERT_TRUE(taken.Start(&error)) << error;
    const std::string busy = std::to_string(taken.Port());

    struct Case {
        std::string port;
        std::string message;
    };
    const Case cases[] = {
        {"80",
         "cannot listen on 127.0.0.1:80: Permission denied; ports below 1024 need root: use "
         "wr745n-sandbox or --port 0"},
        // Another reason to fail is told as it is.
        {busy, "cannot listen on 127.0.0.1:" + busy + ": Address already in use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // As a user without root: no capability to bind a port below 1024.
        const ProgramRun run =
            RunProgram({"--port", c.port}, std::chrono::seconds(10), {CAP_NET_BIND_SERVICE});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "wr745n-emulator: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Program, HoldsThePasswordWhereNoCoreFileOrOtherProcessReachesIt) {
    const ::wr745n::testing::ScratchDirectory scratch("emulator-secrecy");
    const std::string password = scratch.Write("password", "emulator-secret-7Qx\n");
    // Started without the capability to trace, as a user's program is, so
    // that only its own protection can keep a peer of the same user out.
    ServingProgram program({"--port", "0", "--password-file", password}, {CAP_SYS_PTRACE});
    ASSERT_EQ(program.FirstLine().rfind("wr745n-emulator: listening on ", 0), 0u);
    for (const char* entry : {"environ", "mem", "maps"}) {
        EXPECT_FALSE(::wr745n::testing::PeerMayRead(program.pid(), entry)) << entry;
    }
    EXPECT_THAT(::wr745n::testing::CoreFileLimit(program.pid()),
                ::testing::MatchesRegex("Max core file size +0 +0 +bytes *"));
    EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
}  // namespace wr745n::emulator::testing
