// The program's options for host developers: the page list, the starting
// state from a file and its dump, faults and the request log set from the
// command line, each checked on the running program.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "emulator_fixture.h"
#include "private_directory.h"
#include "program_process.h"
#include "raw_socket.h"
#include "wr745n_emulator/served_pages.h"
#include "wr745n_emulator/state_json.h"

namespace wr745n::emulator::testing {
namespace {

// The same three characters take nine bytes in UTF-8 and six in GBK. State files here are written
// with the first form, while page bodies are searched for the second.
constexpr const char* kOfficeUtf8 = "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4";  // "办公室"
constexpr const char* kOfficeGbk = "\xB0\xEC\xB9\xAB\xCA\xD2";

// The port of the ready line "wr745n-emulator: listening on ADDRESS:PORT ...".
int ReadyPort(ServingProgram& program) {
    // This takes the first line off the program's output, so a later NextLine() starts with
    // whatever follows the ready line.
    const std::string line = program.FirstLine();
    const std::string lead = "wr745n-emulator: listening on ";
    if (line.rfind(lead, 0) != 0) {
        // ADD_FAILURE records the failure without returning, so it can be used in a function that
        // returns a value. The caller then goes on with port 0.
        ADD_FAILURE() << "no ready line: " << line;
        return 0;
    }
    // The search starts behind the lead because the lead has a colon of its own, after the
    // program's name.
    const size_t colon = line.find(':', lead.size());
    // std::stoi stops at the first character that is not a digit, so with several routers the " ..
    // ADDRESS:PORT (N routers)" behind the first port is ignored.
    return std::stoi(line.substr(colon + 1));
}

// `auth` is a whole header line without its line ending. "Connection: close" asks the server to
// close after the answer, which lets SendRaw return then instead of waiting for its timeout.
std::string RequestFor(const std::string& target, const std::string& auth = kAdminAuth) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth +
           "\r\nConnection: close\r\n\r\n";
}

// Gives the bytes after the blank line as they came, so chunk framing would still be in them. An
// answer without a blank line gives an empty string, the same as an empty body.
std::string BodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string{} : answer.substr(end + 4);
}

// Feeds the program its own dump and compares the text exactly, so the order of keys and the
// spacing must be stable too, not just the values.
TEST(ProgramOptions, DumpStateLoadsBackAsItWasDumped) {
    const ::wr745n::testing::ScratchDirectory files("emulator-state");
    const ProgramRun defaults = RunProgram({"--dump-state"});
    ASSERT_EQ(defaults.status, 0) << defaults.err;

    // A state that differs in more than its defaults, with a name in GBK.
    RouterState changed;
    std::string error;
    ASSERT_TRUE(ReadStateJson(defaults.out, changed, &error)) << error;
    // This second read goes on top of the defaults already in `changed`, so a key not named here
    // keeps its default. The empty client list and the one-entry log check that lists are
    // replaced, not added to.
    ASSERT_TRUE(ReadStateJson(std::string("{\"ssid\": \"") + kOfficeUtf8 +
                                  "\", \"channel\": 1, \"wan_type\": 2, \"wifi_enabled\": false,"
                                  " \"clients\": [], \"log\": [\"only entry\"]}",
                              changed, &error))
        << error;
    const std::string changed_json = StateToJson(changed);

    for (const std::string& dump : {defaults.out, changed_json}) {
        SCOPED_TRACE(dump);
        const std::string path = files.Write("state.json", dump);
        const ProgramRun again = RunProgram({"--state", path, "--dump-state"});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, dump);
    }

    // A file gives some settings, a later one more; the rest stay defaults.
    const std::string base = files.Write("base.json", R"({"ssid": "Lab", "channel": 3})");
    // Both files set the channel and only the first sets the ssid: the later file must win with 9,
    // while "Lab" must survive it.
    const std::string over = files.Write("over.json", R"({"channel": 9})");
    const ProgramRun layered = RunProgram({"--state", base, "--state", over, "--dump-state"});
    ASSERT_EQ(layered.status, 0) << layered.err;
    RouterState expected;
    // The expected state starts from the program's own dump, so the test needs no copy of the
    // defaults and does not break when one of them changes.
    ASSERT_TRUE(ReadStateJson(defaults.out, expected, &error)) << error;
    expected.ssid = "Lab";
    expected.channel = 9;
    EXPECT_EQ(layered.out, StateToJson(expected));
}

TEST(ProgramOptions, StateFileStartsEveryRouter) {
    const ::wr745n::testing::ScratchDirectory files("emulator-state");
    // The file holds the name in UTF-8, as JSON text does. The wireless page must show it in GBK,
    // which is checked further down.
    const std::string path = files.Write(
        "emulator-fleet-state.json",
        std::string(R"({"firmware": "9.9.9 Build 1 Rel.1n", "ssid": ")") + kOfficeUtf8 + "\"}");
    ServingProgram program({"--port", "0", "--routers", "2", "--state", path});
    // The ready line gives the port of the first address, and the second router is asked on the
    // same one, as all routers of a program share it.
    const int port = ReadyPort(program);
    for (const char* address : {"127.0.1.1", "127.0.1.2"}) {
        SCOPED_TRACE(address);
        const Reply status = Get("/userRpm/StatusRpm.htm", address, "Basic YWRtaW46YWRtaW4=", port);
        EXPECT_NE(status.body.find("\"9.9.9 Build 1 Rel.1n\""), std::string::npos);
        const Reply wireless =
            Get("/userRpm/WlanNetworkRpm.htm", address, "Basic YWRtaW46YWRtaW4=", port);
        // The quotes are part of the search, so the name must stand alone as a whole string in the
        // page, not inside a longer one.
        EXPECT_NE(wireless.body.find(std::string("\"") + kOfficeGbk + "\""), std::string::npos);
    }
    // Status 0 means that the program handled SIGTERM and ended by itself. Had the signal killed
    // it, Stop() would give 128 + 15 = 143.
    EXPECT_EQ(program.Stop(), 0);
}

TEST(ProgramOptions, StateFileRefusalsNameTheFileAndTheKey) {
    const ::wr745n::testing::ScratchDirectory files("emulator-state");
    const std::string bad = files.Write("bad-state.json", "{\n  \"channel\": 99\n}\n");
    const std::string& directory = files.path();
    // Each path fails in its own way: a value out of range (99 where 13 is the highest), a missing
    // file, a directory, which can be opened but not read as a file, and a device that never ends,
    // so its size shows only while reading it.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {bad, "state file " + bad + ": key \"channel\": expected a whole number from 0 to 13"},
        {"/nonexistent/state.json", "cannot read state file /nonexistent/state.json"},
        {directory, "cannot read state file " + directory},
        {"/dev/zero", "state file /dev/zero is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramRun run = RunProgram({"--state", c.path, "--dump-state"});
        EXPECT_EQ(run.status, 2);
        // Only the first line is compared, without its line feed. If there is no line feed, find()
        // gives npos and substr() takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "wr745n-emulator: " + c.message);
        // The dump was asked for as well, so an empty output shows that a refused file stops the
        // program before it prints any state.
        EXPECT_EQ(run.out, "");
    }
}

TEST(ProgramOptions, FaultsFromTheCommandLineAreServedByEveryRouter) {
    using Check = std::function<void(const RawExchange&)>;
    // Expects an ordinary answer on a path that no fault names: status 200, no chunked encoding
    // and the final line feed that the no-final-line-feed fault takes away.
    const Check untouched = [](const RawExchange& x) {
        // rfind() with position 0 can match only at the start, so this tests for a prefix. It
        // gives 0 on a match and npos otherwise.
        EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
        EXPECT_EQ(x.received.find("Transfer-Encoding"), std::string::npos);
        EXPECT_EQ(BodyOf(x.received).back(), '\n');
    };
    // A fault is written PATH=KIND[:ARG], so "/=huge:1000" is path "/", kind "huge" and argument
    // 1000. The first two cases pass the same pair of faults and ask for one path each, to show
    // that neither fault spills over to the other's path.
    const struct {
        std::vector<std::string> faults;
        std::string path;
        Check check;
    } cases[] = {
        {{"--fault", "/userRpm/StatusRpm.htm=status:503", "--fault", "/=empty"},
         "/userRpm/StatusRpm.htm",
         [](const RawExchange& x) { EXPECT_EQ(x.received.rfind("HTTP/1.1 503 ", 0), 0u); }},
        {{"--fault", "/userRpm/StatusRpm.htm=status:503", "--fault", "/=empty"},
         "/",
         [](const RawExchange& x) {
             // An empty answer is still a full HTTP answer with status 200 and headers; only the
             // body is missing. The close fault below sends no bytes at all.
             EXPECT_EQ(x.received.rfind("HTTP/1.1 200 ", 0), 0u);
             EXPECT_EQ(BodyOf(x.received), "");
         }},
        {{"--fault", "/userRpm/StatusRpm.htm=status:503"}, "/userRpm/SystemLogRpm.htm", untouched},
        {{"--fault", "*=close"},
         "/userRpm/SystemLogRpm.htm",
         [](const RawExchange& x) {
             // The connection must be accepted first. Without this check, a program that was not
             // listening would also give an empty `received` and pass.
             EXPECT_TRUE(x.connected);
             EXPECT_EQ(x.received, "");
         }},
        {{"--fault", "/=chunked"},
         "/",
         [](const RawExchange& x) {
             EXPECT_NE(x.received.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
         }},
        {{"--fault", "/=huge:1000"},
         "/",
         [](const RawExchange& x) { EXPECT_EQ(BodyOf(x.received).size(), 1000u); }},
        {{"--fault", "/=no-final-line-feed"},
         "/",
         [](const RawExchange& x) {
             const std::string body = BodyOf(x.received);
             // A fatal assertion leaves only this lambda, which is enough to keep back() from
             // being called on an empty string. It needs the lambda to return void.
             ASSERT_FALSE(body.empty());
             EXPECT_EQ(body.back(), '>');
         }},
        {{"--fault", "/=non-http"},
         "/",
         [](const RawExchange& x) { EXPECT_EQ(x.received.rfind("HTTP/", 0), std::string::npos); }},
    };
    for (const auto& c : cases) {
        // Options and values alternate in `faults`, so index 1 is the first fault's value, for
        // example "*=close".
        SCOPED_TRACE(c.faults[1] + " on " + c.path);
        std::vector<std::string> args = {"--port", "0", "--routers", "2"};
        args.insert(args.end(), c.faults.begin(), c.faults.end());
        // Each case starts a program of its own, because the faults are fixed on its command line.
        ServingProgram program(args);
        const int port = ReadyPort(program);
        for (const char* address : {"127.0.1.1", "127.0.1.2"}) {
            SCOPED_TRACE(address);
            c.check(SendRaw(address, RequestFor(c.path), 3000, port));
        }
        EXPECT_EQ(program.Stop(), 0);
    }
}

TEST(ProgramOptions, StallFaultHoldsTheAnswerForItsMilliseconds) {
    ServingProgram program({"--port", "0", "--fault", "/=stall:300"});
    const int port = ReadyPort(program);
    // The clock starts only after the ready line has been read, so the program's start does not
    // count towards the 300 ms.
    const auto start = std::chrono::steady_clock::now();
    const RawExchange stalled = SendRaw("127.0.0.1", RequestFor("/"), 10000, port);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(stalled.connected);
    // Nothing may arrive even after the wait: the stall ends in a close, not in a late answer.
    EXPECT_EQ(stalled.received, "");
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(9));  // closed after the stall, not at the timeout
    EXPECT_EQ(program.Stop(), 0);
}

TEST(ProgramOptions, ListPagesNamesEveryServedPath) {
    const ProgramRun run = RunProgram({"--list-pages"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> listed;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string path, kind, first_word;
        // Extraction leaves `first_word` empty when the line has only two words, which is how a
        // missing description is noticed.
        words >> path >> kind >> first_word;
        EXPECT_FALSE(first_word.empty()) << line;  // says what it shows or changes
        // The kind goes first here, so "/userRpm/StatusRpm.htm page ..." becomes "page
        // /userRpm/StatusRpm.htm", the form used in the expected list.
        listed.push_back(kind + " " + path);
    }
    // The order counts, as whole vectors are compared. A path that both shows a page and takes a
    // form is listed twice, the page first, so a new page or form must be added here at its place.
    const std::vector<std::string> expected = {
        "page /",
        "page /userRpm/StatusRpm.htm",
        "page /userRpm/SysRebootRpm.htm",
        "form /userRpm/SysRebootRpm.htm",
        "page /userRpm/RestoreDefaultCfgRpm.htm",
        "form /userRpm/RestoreDefaultCfgRpm.htm",
        "page /userRpm/WlanNetworkRpm.htm",
        "form /userRpm/WlanNetworkRpm.htm",
        "page /userRpm/WlanSecurityRpm.htm",
        "form /userRpm/WlanSecurityRpm.htm",
        "page /userRpm/WanDynamicIpCfgRpm.htm",
        "form /userRpm/WanDynamicIpCfgRpm.htm",
        "page /userRpm/WanStaticIpCfgRpm.htm",
        "form /userRpm/WanStaticIpCfgRpm.htm",
        "page /userRpm/PPPoECfgRpm.htm",
        "form /userRpm/PPPoECfgRpm.htm",
        "page /userRpm/AssignedIpAddrListRpm.htm",
        "page /userRpm/WlanStationRpm.htm",
        "page /userRpm/SystemLogRpm.htm",
    };
    EXPECT_EQ(listed, expected);

    // What the list names is what the emulator serves, and nothing else is.
    EmulatorOptions options;
    options.port = 0;
    Emulator emulator(options);
    std::string error;
    ASSERT_TRUE(emulator.Start(&error)) << error;
    for (const ServedPage& page : ServedPages()) {
        // Form entries are skipped without losing a path, since every form in the list above
        // shares its path with a page entry.
        if (page.kind != ServedPage::Kind::Page) continue;
        EXPECT_EQ(Get(page.path, "127.0.0.1", "Basic YWRtaW46YWRtaW4=", emulator.Port()).status,
                  200)
            << page.path;
    }
    // The other half of the check: a path that is not in the list must give 404, even with the
    // same login.
    EXPECT_EQ(
        Get("/userRpm/Index.htm", "127.0.0.1", "Basic YWRtaW46YWRtaW4=", emulator.Port()).status,
        404);
}

TEST(ProgramOptions, LogRequestsPrintsEachRequestLineAsReceived) {
    // `bytes` go out exactly as written, and `lines` are the log lines they must cause, in order.
    // The percent signs in the second request must come back undecoded.
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } requests[] = {
        {RequestFor("/userRpm/StatusRpm.htm"), {"GET /userRpm/StatusRpm.htm HTTP/1.1"}},
        {RequestFor("/userRpm/WlanNetworkRpm.htm?ssid1=%D6%D0&channel=6"),
         {"GET /userRpm/WlanNetworkRpm.htm?ssid1=%D6%D0&channel=6 HTTP/1.1"}},
        {RequestFor("/", "Authorization:Basic d3Jvbmc6d3Jvbmc="), {"GET / HTTP/1.1"}},
        // Refused by the HTTP parser (400) before any page: printed all the same.
        {"GET /nowhere?a=b HTTP/1.0\n\n", {"GET /nowhere?a=b HTTP/1.0"}},
        {"HELLO\r\n\r\n", {"HELLO"}},
        {"POST /userRpm/StatusRpm.htm HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
         {"POST /userRpm/StatusRpm.htm HTTP/1.1"}},
        // Two requests on one connection: a line each.
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n" + RequestFor("/userRpm/SystemLogRpm.htm"),
         {"GET / HTTP/1.1", "GET /userRpm/SystemLogRpm.htm HTTP/1.1"}},
    };
    // One program serves all the requests, so its output is a single stream. A missing or extra
    // line in one case also shifts the lines read in the cases after it.
    ServingProgram program({"--port", "0", "--log-requests"});
    const int port = ReadyPort(program);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.lines.back());
        // Short: a refused request's connection is kept open.
        EXPECT_TRUE(SendRaw("127.0.0.1", request.bytes, 300, port).connected);
        // NextLine() waits up to ten seconds for each line, so the log may be written a little
        // after the exchange has ended.
        for (const auto& line : request.lines) EXPECT_EQ(program.NextLine(), line);
    }
    EXPECT_EQ(program.Stop(), 0);
    // The program has ended, so its end of the pipe is closed: NextLine() returns any text still
    // unread, or an empty string at the end of the output.
    EXPECT_EQ(program.NextLine(), "");  // nothing more was written

    // The counterpart without the option: after the ready line, a served request must leave no
    // trace on standard output.
    ServingProgram quiet({"--port", "0"});
    const int quiet_port = ReadyPort(quiet);
    EXPECT_TRUE(SendRaw("127.0.0.1", RequestFor("/"), 3000, quiet_port).connected);
    EXPECT_EQ(quiet.Stop(), 0);
    EXPECT_EQ(quiet.NextLine(), "");
}

}  // namespace
}  // namespace wr745n::emulator::testing
