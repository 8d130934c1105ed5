// Fleet mode across many emulated routers, some of which fail or hang.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "process_resources.h"
#include "router_paths.h"
#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using wr745n::testing::kStartPage;
using wr745n::testing::kStatusPage;

// Router n of a fleet: 127.0.1.1 onward, on into 127.0.2.x past 127.0.1.255.
std::string FleetAddress(int n) {
    const int host = 256 + n;  // 127.0.1.1 is host 257 of 127.0.0.0/16
    return "127.0." + std::to_string(host / 256) + "." + std::to_string(host % 256);
}

std::string NoSpaces(std::string text) {
    // The tool reports firmware with its spaces taken out, so "3.13.2 Build 130415 Rel.50001n" has
    // to become "3.13.2Build130415Rel.50001n" before the tests compare. The argument is a copy, so
    // erasing in place leaves the router's state alone.
    std::erase(text, ' ');
    return text;
}

// Runs the tool in fleet mode over many emulated routers. StartFleet() comes first, Inventory()
// lists its routers in a file, and Fleet() runs the tool on that file. The two reboot helpers work
// as a pair around such a run: one sets the stalls before it, the other is called while it goes
// on, so that a signal lands at a known point.
class FleetTest : public ToolTest {
protected:
    // `count` routers on 127.0.1.1 onward, each with its own firmware version.
    void StartFleet(int count, std::chrono::milliseconds latency = std::chrono::milliseconds(0)) {
        emulator::EmulatorOptions options;
        options.password = kAdminPassword;
        options.latency = latency;
        options.routers.clear();
        for (int n = 1; n <= count; ++n) {
            emulator::RouterOptions one;
            one.address = FleetAddress(n);
            // Router 7 gets Rel.50007n, for instance. Because no two routers share a version, a
            // row that carries another router's answer shows up as a wrong firmware.
            one.state.firmware = "3.13.2 Build 130415 Rel." + std::to_string(50000 + n) + "n";
            options.routers.push_back(one);
        }
        StartRouters(std::move(options));
    }

    // Inventory lines for routers 1..count; odd ones name the password file,
    // even ones use the shared password.
    std::string Inventory(int count, const std::vector<std::string>& extra_lines = {}) {
        std::string text = "address,user,password_file\n";
        for (int n = 1; n <= count; ++n) {
            text += FleetAddress(n) + (n % 2 == 1 ? ",admin,password\n" : ",,\n");
        }
        for (const auto& line : extra_lines) text += line + "\n";
        return WriteFile("inventory.csv", text);
    }

    ToolRun Fleet(const std::string& inventory, std::vector<std::string> args,
                  std::string input = {}, std::function<void(pid_t)> while_running = {}) {
        std::vector<std::string> all = {"fleet", "--inventory", inventory};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool({all,
                        {"WR745N_PASSWORD=" + kAdminPassword},
                        std::move(input),
                        std::move(while_running)});
    }

    // Ten routers rebooted two at a time, of which 5 and 6 never answer:
    // once both have their request, 1 to 4 are done and 7 to 10 wait.
    void StartRebootThatHangsHalfway() {
        // Holds for runs with --jobs 2: the two stalled calls then take up both jobs and nothing
        // after router 6 can start. With a third job routers 7 to 10 would go through.
        StartFleet(10);
        for (const int n : {5, 6}) {
            // The stall of 60 s is longer than the 20 s the tests allow a run, so a run that ends
            // in time was ended by the signal and not by the stall running out.
            router->SetFault(kRebootPath,
                             {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)},
                             FleetAddress(n));
        }
    }
    void WaitForTheHangingReboots() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // A set of addresses, so two requests to one router count once and the wait ends early
            // only when both 5 and 6 have been asked.
            std::set<std::string> hanging;
            for (const auto& request : router->Requests()) {
                if (request.target.starts_with(kRebootPath) &&
                    (request.router == FleetAddress(5) || request.router == FleetAddress(6))) {
                    hanging.insert(request.router);
                }
            }
            if (hanging.size() == 2) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Records the failure but returns, so the caller still sends its signal and the tool does
        // not run on until the stalls end.
        ADD_FAILURE() << "routers 5 and 6 were never asked to reboot";
    }
    static constexpr const char* kRebootPath = "/userRpm/SysRebootRpm.htm";
};

// Address and outcome of each router row of a table, CSV or JSON lines.
std::vector<std::pair<std::string, std::string>> RowOutcomes(const std::string& out,
                                                             const std::string& format) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Rows begin with an address in 127.x or, in JSON, with a brace. Headers, blank lines and
        // the text summary are passed over here, so the same loop reads whole outputs in the three
        // formats.
        if (!line.starts_with("127.") && !line.starts_with("{")) continue;
        if (format == "--json") {
            Json row;
            std::string error;
            EXPECT_TRUE(ParseJson(line, &row, &error)) << error;
            if (!row.contains("address")) continue;  // the summary
            rows.emplace_back(row.at("address").get<std::string>(),
                              row.at("outcome").get<std::string>());
        } else {
            std::replace(line.begin(), line.end(), ',', ' ');
            std::istringstream words(line);
            std::string address, outcome;
            words >> address >> outcome;
            rows.emplace_back(address, outcome);
        }
    }
    return rows;
}

// Five of the 41 lines fail in five different ways in the same run, and the rest must come out
// untouched, in inventory order. Router 3 takes the full 3 s while others finish, so a tool that
// printed rows as calls ended would put it in the wrong place.
TEST_F(FleetTest, EveryRouterGetsItsRowInOrderWhateverTheOthersDo) {
    StartFleet(40);
    router->SetFault(kStartPage, {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)},
                     FleetAddress(3));
    router->SetFault(kStatusPage, {emulator::Fault::Kind::Status, 500}, FleetAddress(7));
    router->Mutate([](auto& s) { s.model = "TL-WR841N"; }, FleetAddress(11));
    WriteFile("wrong", "not-the-password\n");
    std::string text = "address,user,password_file\n";
    for (int n = 1; n <= 40; ++n) text += FleetAddress(n) + (n == 15 ? ",admin,wrong\n" : ",,\n");
    text += "127.0.2.200\n";  // nothing listens there
    const std::string inventory = WriteFile("inventory.csv", text);

    const ToolRun run = Fleet(inventory, {"--json", "--jobs", "8", "--timeout", "3", "info"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The hanging router was given up after 3 s; it held up nobody.
    EXPECT_LT(run.seconds, 20);

    std::vector<Json> lines;
    std::string error;
    ASSERT_TRUE(ParseJsonLines(run.out, &lines, &error)) << error << run.out;
    ASSERT_EQ(lines.size(), 42u) << run.out;
    const std::map<int, std::string> failures = {{3, "timed-out"},
                                                 {7, "failed"},
                                                 {11, "other-model"},
                                                 {15, "credentials-refused"},
                                                 {41, "unreachable"}};
    for (int n = 1; n <= 41; ++n) {
        const Json& line = lines[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(n);
        EXPECT_EQ(line.at("address").get<std::string>(), n == 41 ? "127.0.2.200" : FleetAddress(n));
        EXPECT_EQ(line.at("command").get<std::string>(), "info");
        const auto failure = failures.find(n);
        if (failure == failures.end()) {
            EXPECT_EQ(line.at("outcome").get<std::string>(), "ok");
            EXPECT_TRUE(line.at("ok").get<bool>());
            EXPECT_EQ(line.at("firmware").get<std::string>(),
                      NoSpaces(router->State(FleetAddress(n)).firmware));
        } else {
            EXPECT_EQ(line.at("outcome").get<std::string>(), failure->second);
            EXPECT_FALSE(line.at("ok").get<bool>());
            EXPECT_EQ(line.at("error").at("kind").get<std::string>(), failure->second);
            EXPECT_NE(line.at("error").at("message").get<std::string>(), "");
        }
    }
    const Json& summary = lines.back().at("summary");
    EXPECT_EQ(summary.at("routers").get<double>(), 41);
    EXPECT_EQ(summary.at("ok").get<double>(), 36);
    EXPECT_EQ(summary.at("failed").get<double>(), 5);
    // Each kind occurs once in the map, so each count is 1 and the successes are 41 - 5 = 36.
    for (const auto& [n, kind] : failures)
        EXPECT_EQ(summary.at("outcomes").at(kind).get<double>(), 1) << kind;
    EXPECT_EQ(summary.at("outcomes").at("ok").get<double>(), 36);
}

// --exit-codes=detailed: the status all failed routers share, 9 when they
// failed in different ways; a skipped router fails nothing.
TEST_F(FleetTest, DetailedExitCodesSayHowTheRoutersFailed) {
    StartFleet(3);
    WriteFile("wrong", "not-the-password\n");
    const std::string unreachable = "127.0.2.200";  // nothing listens there
    struct Case {
        std::vector<std::string> lines;
        int simple;
        int detailed;
    };
    // Two refused passwords share status 5 and an unreachable router gives 4; one of each has no
    // common status and gives 9. Without the flag all three runs end with 1. A successful router
    // beside them changes nothing, as the second and third case show.
    const Case cases[] = {
        {{FleetAddress(1), FleetAddress(2)}, 0, 0},
        {{FleetAddress(1), FleetAddress(2) + ",,wrong", FleetAddress(3) + ",,wrong"}, 1, 5},
        {{FleetAddress(1), unreachable}, 1, 4},
        {{FleetAddress(1) + ",,wrong", unreachable}, 1, 9},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const auto& line : c.lines) text += line + "\n";
        SCOPED_TRACE(text);
        const std::string inventory = WriteFile("inventory.csv", text);
        EXPECT_EQ(Fleet(inventory, {"info", "firmware"}).status, c.simple);
        EXPECT_EQ(Fleet(inventory, {"--exit-codes", "detailed", "info", "firmware"}).status,
                  c.detailed);
    }
    // Routers without a value are skipped: the run succeeds.
    const std::string values = WriteFile("values.csv", "address,channel\n");
    // The values file has a header and no rows, so the one router has no channel to set. It is
    // reported as skipped, and the status stays 0 even with detailed exit codes.
    const ToolRun skipped =
        Fleet(WriteFile("inventory.csv", FleetAddress(1) + "\n"),
              {"--yes", "--exit-codes=detailed", "--values", values, "wifi", "channel"});
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_THAT(skipped.out, HasSubstr("skipped"));
}

// What calls held of large pages goes back to the system while the run goes
// on: routers whose status page is far over the module's limit make each
// call hold tens of megabytes for a moment, round after round of jobs; one
// that never answers keeps the run going after them.
TEST_F(FleetTest, MemoryOfLargePagesGoesBackWhileTheRunGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps memory its own way";
#endif
    constexpr int kLarge = 32;
    // Sixteen jobs take the 32 large pages in about two rounds, so memory left behind by one round
    // would still be there in the next.
    constexpr int kJobs = 16;
    StartFleet(kLarge + 1);
    emulator::Fault huge{emulator::Fault::Kind::HugeBody};
    huge.size = 20u << 20;
    for (int n = 1; n <= kLarge; ++n) router->SetFault(kStatusPage, huge, FleetAddress(n));
    router->SetFault(kStatusPage, {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)},
                     FleetAddress(kLarge + 1));
    double peak = 0;
    double settled = 0;
    const ToolRun run =
        Fleet(Inventory(kLarge + 1), {"--jobs", std::to_string(kJobs), "info", "firmware"}, {},
              [&](pid_t pid) {
                  // The count is one request for each of the 33 routers, so by then the last large
                  // page has been asked for.
                  EXPECT_TRUE(router->WaitForRequests(kLarge + 1, std::chrono::seconds(30)));
                  // The large calls end a moment after their pages were sent.
                  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                  // Samples until the resident size falls under 50 MB or 20 s are up. VmHWM is the
                  // kernel's own high-water mark, so a peak between two samples is not missed.
                  do {
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      settled = wr745n::testing::StatusBytes(pid, "VmRSS");
                      peak = wr745n::testing::StatusBytes(pid, "VmHWM");
                  } while (settled > 50e6 && std::chrono::steady_clock::now() < deadline);
                  // Sent after the sampling, because /proc holds the process's numbers only while
                  // it lives. The stalled router would otherwise keep the run going.
                  kill(pid, SIGTERM);
              });
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
    RecordProperty("rss_peak_mb", static_cast<int>(peak / 1e6));
    RecordProperty("rss_settled_mb", static_cast<int>(settled / 1e6));
    // Up to sixteen calls held up to the page limit at once (one alone holds
    // about 47 MB, the tool's own 15 MB included). Left in malloc's heaps,
    // what they held stayed there in most runs (80 MB and more).
    EXPECT_GT(peak, 60e6);
    // The check on the peak comes first for a reason: if the calls had not held much memory at
    // once, a small settled size would say nothing about giving it back.
    EXPECT_LT(settled, 50e6) << "peak " << peak / 1e6 << " MB";
}

TEST_F(FleetTest, FourShardsFromGnuParallelReachEveryRouterOnce) {
    ASSERT_EQ(access(GNU_PARALLEL_PATH, X_OK), 0)
        << "GNU parallel is needed here (scripts/install-deps.sh installs it)";
    const int count = 400;
    StartFleet(count);
    router->SetFault("/userRpm/StatusRpm.htm",
                     {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)}, FleetAddress(3));
    router->SetFault("/userRpm/StatusRpm.htm", {emulator::Fault::Kind::Status, 500},
                     FleetAddress(7));
    router->Mutate([](auto& s) { s.model = "TL-WR841N"; }, FleetAddress(11));
    WriteFile("wrong", "not-the-password\n");
    const std::string unreachable = "127.0.3.2";  // nothing listens there
    std::string text = "address,user,password_file\n";
    for (int n = 1; n <= count; ++n) text += FleetAddress(n) + (n == 15 ? ",,wrong\n" : "\n");
    text += unreachable + "\n";
    const std::string inventory = WriteFile("inventory.csv", text);
    std::map<std::string, std::string> expected = {{FleetAddress(3), "timed-out"},
                                                   {FleetAddress(7), "failed"},
                                                   {FleetAddress(11), "other-model"},
                                                   {FleetAddress(15), "credentials-refused"},
                                                   {unreachable, "unreachable"}};
    // emplace() leaves an address that is there already, so the routers that fail above keep their
    // outcome and the rest are filled in as ok.
    for (int n = 1; n <= count; ++n) expected.emplace(FleetAddress(n), "ok");

    // Each line of output comes tagged with the shard that printed it.
    std::vector<std::string> args = {"--will-cite", "--quote",   "--tag", "--jobs",
                                     "4",           "--timeout", "60"};
    for (const char* word : {WR745NCTL_PATH, "--json", "fleet", "--inventory"})
        args.push_back(word);
    args.push_back(inventory);
    // These --jobs and --timeout belong to the tool, the ones above to parallel: four shards at a
    // time with 60 s each, and within a shard 16 routers at a time with 3 s each. {} is replaced
    // by each word after :::, giving 1/4 to 4/4.
    for (const char* word : {"--jobs", "16", "--timeout", "3", "--shard", "{}/4", "info"})
        args.push_back(word);
    for (const char* word : {":::", "1", "2", "3", "4"}) args.push_back(word);
    const ToolRun run =
        RunProgram(GNU_PARALLEL_PATH,
                   {args, {"WR745N_PASSWORD=" + kAdminPassword, "HOME=" + directory}, {}, {}});
    EXPECT_LT(run.seconds, 30);

    std::map<std::string, std::string> outcomes, shards;  // by address
    std::map<std::string, Json> summaries;                // by shard
    std::set<std::string> failing_shards;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // --tag puts the argument and a tab before each line: "3", a tab, then the JSON object
        // printed by shard 3/4.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string shard = line.substr(0, tab);
        Json row;
        std::string error;
        ASSERT_TRUE(ParseJson(line.substr(tab + 1), &row, &error)) << error << line;
        if (row.contains("summary")) {
            // emplace() reports false when the key is there already, so this catches a shard with
            // two summaries, and the same test on the address below catches a router reached by
            // two shards.
            EXPECT_TRUE(summaries.emplace(shard, row.at("summary")).second) << shard;
            continue;
        }
        const std::string& address = row.at("address").get<std::string>();
        EXPECT_TRUE(outcomes.emplace(address, row.at("outcome").get<std::string>()).second)
            << address << " reached twice";
        shards[address] = shard;
        if (row.at("outcome").get<std::string>() == "ok") {
            EXPECT_EQ(row.at("firmware").get<std::string>(),
                      NoSpaces(router->State(address).firmware));
        } else {
            // The five failing routers may fall into the same shard or into different ones, so the
            // set counts shards and not routers; parallel's status is compared with its size.
            failing_shards.insert(shard);
        }
    }
    // Comparing the whole maps catches routers that are missing and ones that should not be there,
    // as well as wrong outcomes.
    EXPECT_EQ(outcomes, expected);
    // parallel's status counts the shards that ended in failure.
    EXPECT_EQ(run.status, static_cast<int>(failing_shards.size())) << run.err;

    ASSERT_EQ(summaries.size(), 4u) << run.out;
    for (const auto& [shard, summary] : summaries) {
        SCOPED_TRACE(shard);
        EXPECT_EQ(summary.at("shard").get<std::string>(), shard + "/4");
        const auto routers = std::count_if(
            shards.begin(), shards.end(), [&](const auto& entry) { return entry.second == shard; });
        EXPECT_EQ(summary.at("routers").get<double>(), static_cast<double>(routers));
        // Shards of 400 routers are even, give or take a few dozen.
        EXPECT_GT(routers, 60);
        EXPECT_LT(routers, 140);
    }

    // A shard run again on its own takes the same routers.
    const ToolRun again =
        Fleet(inventory, {"--json", "--jobs", "16", "--timeout", "3", "--shard", "4/4", "info"});
    std::vector<Json> rows;
    std::string error;
    ASSERT_TRUE(ParseJsonLines(again.out, &rows, &error)) << error;
    std::set<std::string> taken, expected_taken;
    for (const auto& row : rows) {
        if (!row.contains("summary")) taken.insert(row.at("address").get<std::string>());
    }
    for (const auto& [address, shard] : shards) {
        if (shard == "4") expected_taken.insert(address);
    }
    // The routers of shard 4 must not depend on how many other shards run beside it, so a failed
    // shard can be repeated by itself without leaving out or doubling a router.
    EXPECT_EQ(taken, expected_taken);
}

// The size of the process's table of open files, from /proc.
int OpenFileTableSize(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("FDSize:")) return std::stoi(line.substr(7));
    }
    // No such line, for instance because the process has ended: -1 is below any expected size, so
    // the caller's check fails.
    return -1;
}

TEST_F(FleetTest, ManyJobsGetTheOpenFilesTheyNeed) {
    // 300 calls in flight at once, each answered after 300 ms, under a soft
    // limit of 128 open files: without more, most of them would fail as
    // unreachable.
    const int count = 300;
    StartFleet(count, std::chrono::milliseconds(300));
    const std::string inventory = Inventory(count);
    // prlimit takes the limits as soft:hard and then starts the tool in its own place, so the pid
    // handed to `watch` is the tool's.
    const auto fleet_under = [&](const std::string& limit, std::function<void(pid_t)> watch) {
        std::vector<std::string> args = {
            "--nofile=" + limit, WR745NCTL_PATH, "--json", "fleet", "--inventory",
            inventory,           "--jobs",       "300",    "info",  "firmware"};
        return RunProgram(PRLIMIT_PATH,
                          {args, {"WR745N_PASSWORD=" + kAdminPassword}, {}, std::move(watch)});
    };
    // The table of open files has room for six per call before the calls
    // start, rather than growing under them (each growth stalls every
    // thread that opens a file).
    int table_size = 0;
    // Soft limit 128, hard limit 4096: the tool has room to raise its own limit. The table is read
    // as soon as the first request is in, since after the run there would be no process to ask;
    // for 300 calls at least 64 + 1800 = 1864 entries are expected.
    const ToolRun raised = fleet_under("128:4096", [&](pid_t pid) {
        EXPECT_TRUE(router->WaitForRequests(1, std::chrono::seconds(20)));
        table_size = OpenFileTableSize(pid);
    });
    EXPECT_GE(table_size, 64 + 6 * count);
    EXPECT_EQ(raised.status, 0) << raised.err;
    EXPECT_EQ(raised.err, "");
    EXPECT_THAT(raised.out, HasSubstr("\"ok\":300,"));

    // Where the hard limit is as low, the run says so before it starts.
    const ToolRun capped = fleet_under("128:128", {});
    // With soft and hard limit both at 128 there is nothing to raise. Only the warning is checked
    // here; how many calls then get through is left open.
    EXPECT_THAT(capped.err, ::testing::StartsWith("wr745nctl: warning: 300 jobs need up to "));
    EXPECT_THAT(capped.err, HasSubstr("this system allows 128 (ulimit -n)"));
}

TEST_F(FleetTest, AShardOutsideItsRangeIsAUsageError) {
    StartFleet(2);
    const std::string inventory = Inventory(2);
    // 0/4 and 5/4 have K outside 1 to N, "2" has no N, and in 1/4097 the K is fine, so it is the N
    // that is refused.
    for (const char* shard : {"0/4", "5/4", "2", "1/4097"}) {
        SCOPED_TRACE(shard);
        const ToolRun run = Fleet(inventory, {"--shard", shard, "info"});
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr("--shard needs K/N"));
    }
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

TEST_F(FleetTest, TableAndCsvListRoutersInOrderWithASummary) {
    StartFleet(10);
    const std::string inventory = Inventory(10, {"127.0.2.200"});

    const ToolRun table = Fleet(inventory, {"info", "firmware"});
    EXPECT_EQ(table.status, 1);
    std::vector<std::string> rows;
    for (size_t start = 0, end; (end = table.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        rows.push_back(table.out.substr(start, end - start));
    }
    ASSERT_GE(rows.size(), 14u) << table.out;
    EXPECT_THAT(rows[0], ::testing::MatchesRegex("Address +Result +Firmware +Detail"));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_THAT(rows[static_cast<size_t>(n)], ::testing::StartsWith(FleetAddress(n) + " "));
        EXPECT_THAT(rows[static_cast<size_t>(n)],
                    HasSubstr(NoSpaces(router->State(FleetAddress(n)).firmware)));
    }
    EXPECT_THAT(rows[11], ::testing::StartsWith("127.0.2.200  unreachable"));
    EXPECT_THAT(rows[13], ::testing::StartsWith("11 routers: 10 ok, 1 failed (1 unreachable) in "));
    EXPECT_EQ(rows[14], "Firmware: 10 versions");

    const ToolRun csv = Fleet(inventory, {"--csv", "info", "firmware"});
    EXPECT_THAT(csv.out, ::testing::StartsWith(
                             "address,outcome,firmware,message\r\n" + FleetAddress(1) + ",ok," +
                             NoSpaces(router->State(FleetAddress(1)).firmware) + ",\r\n"));
    EXPECT_THAT(csv.out, HasSubstr("\r\n127.0.2.200,unreachable,,127.0.2.200 is unreachable"));
    EXPECT_THAT(csv.err, HasSubstr("11 routers: 10 ok, 1 failed"));
}

TEST_F(FleetTest, RowsPastTheLookAheadKeepTheirOrderAndFailureDetail) {
    // More rows than the table and CSV hold back to lay out their columns:
    // the rest are printed as they come, and a failure among them still
    // gets its detail.
    const int rows = 300;
    StartFleet(rows);
    std::string text;
    for (int n = 0; n < rows; ++n) text += FleetAddress(n + 1) + "\n";
    text += "127.0.2.200\n";
    const std::string inventory = WriteFile("inventory.csv", text);

    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "table");
        std::vector<std::string> args = {"--jobs", "16", "info", "firmware"};
        if (csv) args.insert(args.begin(), "--csv");
        const ToolRun run = Fleet(inventory, args);
        EXPECT_EQ(run.status, 1) << run.err;
        std::vector<std::string> lines;
        // Splits at LF alone, so CSV lines keep their CR; the header comparison below therefore
        // ends in \r.
        for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(run.out.substr(start, end - start));
        }
        // Header, 300 routers and the unreachable one make 302 lines, so lines[rows + 1] below is
        // in range.
        ASSERT_GE(lines.size(), static_cast<size_t>(rows + 2)) << run.out;
        if (csv) {
            EXPECT_EQ(lines[0], "address,outcome,firmware,message\r");
        } else {
            EXPECT_THAT(lines[0], ::testing::MatchesRegex("Address +Result +Firmware +Detail"));
        }
        for (int n = 0; n < rows; ++n) {
            const std::string address = FleetAddress(n + 1);
            ASSERT_THAT(lines[static_cast<size_t>(n + 1)],
                        ::testing::StartsWith(address + (csv ? ",ok," : " ")))
                << n;
            EXPECT_THAT(lines[static_cast<size_t>(n + 1)],
                        HasSubstr(NoSpaces(router->State(address).firmware)));
        }
        EXPECT_THAT(lines[rows + 1], ::testing::StartsWith(csv ? "127.0.2.200,unreachable,,"
                                                               : "127.0.2.200  unreachable"));
        EXPECT_THAT(lines[rows + 1], HasSubstr("127.0.2.200 is unreachable"));
        EXPECT_THAT(csv ? run.err : run.out,
                    HasSubstr("301 routers: 300 ok, 1 failed (1 unreachable) in "));
    }
}

TEST_F(FleetTest, ChangesNeedYesAndThenReachEveryRouter) {
    StartFleet(12);
    const std::string inventory = Inventory(12);
    // Without --yes the run ends as a usage error and no router hears of it; the empty log below
    // proves that the refusal comes before the first call.
    const ToolRun refused = Fleet(inventory, {"reboot"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("--yes"));
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());

    const ToolRun done = Fleet(inventory, {"--yes", "wifi", "channel", "3"});
    EXPECT_EQ(done.status, 0) << done.err;
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(router->State(FleetAddress(n)).channel, 3) << n;
        // Exactly one: setting the channel restarts the router, and a second restart would mean
        // that the change was sent twice.
        EXPECT_EQ(router->RebootCount(FleetAddress(n)), 1) << n;
    }
}

TEST_F(FleetTest, RoutersAreHandledInParallelWithAProgressBar) {
    // One request per router, each answered after 300 ms: one router at a
    // time, the emulator would never hold more than one of them; 32 at a
    // time, it holds well over half of them at once.
    StartFleet(32, std::chrono::milliseconds(300));
    const std::string inventory = Inventory(32);
    // --progress asks for the bar although standard error is not a terminal here. The last run of
    // this test leaves the flag out and expects standard error to stay empty.
    const ToolRun run = Fleet(inventory, {"--jobs", "32", "--progress", "info", "firmware"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(router->PeakConcurrentRequests(), 16u);
    EXPECT_THAT(run.err, HasSubstr("[##############################] 32/32 routers, 0 failed"));
    EXPECT_THAT(run.out, HasSubstr("32 routers: 32 ok, 0 failed"));

    // Not a terminal and not asked for: no bar.
    EXPECT_EQ(Fleet(inventory, {"--jobs", "32", "info", "firmware"}).err, "");
}

TEST_F(FleetTest, InventoryMistakesNameTheLine) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"127.0.1.1\n127.0.1.2:8080\n", "line 2: \"127.0.1.2:8080\" is not a router address"},
        {"127.0.1.1,\"admin\n", "line 1: a quote is not closed"},
        {"127.0.1.1,admin,password,extra\n", "line 1: more than three fields"},
        {"127.0.1.1,admin,no-such-file\n", "cannot read the secret file"},
        {"127.0.1.1\n127.0.1.2,admin,/dev/zero\n",
         "inventory.csv line 2: the secret file /dev/zero is a character device"},
        {"# only a comment\n\n", "names no router"},
        {"127.0.1.1\r\n\r\n127.0.1.2:80\r\n", "line 3: \"127.0.1.2:80\" is not a router address"},
        {"127.0.1.1,\"admin\"x\n", "line 1: text after a closing quote"},
        {"127.0.1.1\n" + std::string(5000, 'x') + "\n",
         "inventory.csv line 2 is longer than 4096 bytes"},
        // A spreadsheet's CSV with ';' between the fields is no address.
        {"address;user;password_file\n127.0.1.1;admin;password\n",
         "inventory.csv line 1: the fields are separated by ';', not ','; one router a line, "
         "ADDRESS[,USER[,PASSWORD_FILE]]"},
        {"127.0.1.1\n127.0.1.2;admin;password\n", "inventory.csv line 2: the fields are separated"},
        {"127.0.1.1\nrouter!2,admin\n",
         "inventory.csv line 2: \"router!2\" is not a router address: no host name holds '!'"},
    };
    StartFleet(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = Fleet(WriteFile("inventory.csv", c.text), {"info"});
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_THAT(run.err, Not(HasSubstr("xxxx")));  // a long line is not echoed
    }
    EXPECT_EQ(Fleet(directory + "/missing.csv", {"info"}).status, 2);
    // /dev/zero has no line end and no end of file. The limit of 4096 bytes a line is what stops
    // the reading; without it this run would not finish.
    const ToolRun endless = Fleet("/dev/zero", {"info"});
    EXPECT_EQ(endless.status, 2);
    EXPECT_THAT(endless.err, HasSubstr("/dev/zero line 1 is longer than 4096 bytes"));
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

TEST_F(FleetTest, InventoryFromAnyEditorOrFromStandardInput) {
    // A byte-order mark, CR LF line ends, quoted fields before them.
    StartFleet(2);
    // The UTF-8 byte-order mark stands in a literal of its own: a hex escape takes in all hex
    // digits that follow, so "\xBFaddress" would read the letters a, d and d as part of the
    // number.
    std::string text = "\xEF\xBB\xBF";
    text += "address,user,password_file\r\n";
    text += "\"127.0.1.1\",\"admin\",\"" + password_file + "\"\r\n";
    text += "# the second one uses the shared password\r\n";
    // Blanks around the commas and an empty last field: the blanks have to be trimmed, or the
    // address would be looked up with a space in it.
    text += "127.0.1.2 , \"admin\" ,\r\n";
    std::string expected = "address,outcome,firmware,message\r\n";
    for (const int n : {1, 2}) {
        expected +=
            FleetAddress(n) + ",ok," + NoSpaces(router->State(FleetAddress(n)).firmware) + ",\r\n";
    }
    const ToolRun file = Fleet(WriteFile("inventory.csv", text), {"--csv", "info", "firmware"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, expected);
    const ToolRun piped = Fleet("-", {"--csv", "info", "firmware"}, text);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, expected);

    const ToolRun wrong = Fleet("-", {"info"}, "127.0.1.1\nbad/address\n");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_THAT(wrong.err, HasSubstr("standard input line 2: \"bad/address\""));
}

TEST_F(FleetTest, ARouterNamedTwiceIsNotChangedTwice) {
    StartFleet(2);
    struct Case {
        std::string text;
        std::vector<std::string> command;
        std::string says;
    };
    // The addresses are compared without regard to case and without a final dot, while the message
    // quotes the spelling of the later line: Router-A.test, and 127.0.1.3. with its dot. The names
    // need not exist, since the run is refused before any router is called.
    const Case cases[] = {
        {"127.0.1.1\n127.0.1.2\n# again\n127.0.1.1,admin,password\n",
         {"--yes", "reboot"},
         "inventory.csv lines 1 and 4 both name 127.0.1.1"},
        {"router-a.test\nRouter-A.test\n",
         {"--yes", "reboot"},
         "inventory.csv lines 1 and 2 both name Router-A.test"},
        // The root's dot names the same host.
        {"127.0.1.3\n127.0.1.3.\n", {"--yes", "reboot"}, "lines 1 and 2 both name 127.0.1.3."},
        {"Router-B.test.\nrouter-b.test\n",
         {"--yes", "reboot"},
         "lines 1 and 2 both name router-b.test"},
        // Reading commands refuse it too: the inventory is wrong either way.
        {"127.0.1.2\n127.0.1.2\n", {"info"}, "inventory.csv lines 1 and 2 both name 127.0.1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun run = Fleet(WriteFile("inventory.csv", c.text), c.command);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
    EXPECT_THAT(router->Requests(), ::testing::IsEmpty());
}

TEST_F(FleetTest, AnInterruptedRunKeepsItsRecord) {
    struct Case {
        std::string format;  // "" for the table
        int signal;
        // 128 plus the signal's number: 130 for SIGINT (2), 143 for SIGTERM (15), 129 for SIGHUP
        // (1).
        int status;
        std::string stopped_by;
    };
    const Case cases[] = {
        {"", SIGINT, 130, "SIGINT"},
        {"--csv", SIGTERM, 143, "SIGTERM"},
        {"--json", SIGINT, 130, "SIGINT"},
        // A closed terminal or ssh session.
        {"--json", SIGHUP, 129, "SIGHUP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " " + c.stopped_by);
        StartRebootThatHangsHalfway();
        std::vector<std::string> args = {"--yes", "--jobs", "2", "reboot"};
        if (!c.format.empty()) args.insert(args.begin(), c.format);
        // The signal has to wait for the helper. Sent earlier, it could find routers 1 to 4 still
        // at work and their rows would no longer be ok.
        const ToolRun run = Fleet(Inventory(10), args, {}, [&](pid_t pid) {
            WaitForTheHangingReboots();
            kill(pid, c.signal);
        });
        EXPECT_EQ(run.status, c.status) << run.err;
        // Not held up by the calls that still hang.
        EXPECT_LT(run.seconds, 20);

        std::vector<std::pair<std::string, std::string>> expected;
        // The record has a row for all ten routers: four done, two cut off, four not begun.
        // "interrupted" says that the request went out and its result is unknown; "not-started"
        // that the router was not touched.
        for (int n = 1; n <= 10; ++n) {
            expected.emplace_back(FleetAddress(n), n <= 4   ? "ok"
                                                   : n <= 6 ? "interrupted"
                                                            : "not-started");
        }
        EXPECT_EQ(RowOutcomes(run.out, c.format), expected) << run.out;
        for (int n = 1; n <= 10; ++n) {
            // Routers 5 and 6 got the request, but the emulator is still holding it back, so their
            // count is 0.
            EXPECT_EQ(router->RebootCount(FleetAddress(n)), n <= 4 ? 1 : 0) << n;
        }
        for (const auto& request : router->Requests()) {
            EXPECT_THAT(request.router, Not(::testing::AnyOf(FleetAddress(7), FleetAddress(8),
                                                             FleetAddress(9), FleetAddress(10))));
        }

        if (c.format == "--json") {
            std::vector<Json> lines;
            std::string error;
            ASSERT_TRUE(ParseJsonLines(run.out, &lines, &error)) << error;
            ASSERT_EQ(lines.size(), 11u);
            const Json& summary = lines.back().at("summary");
            EXPECT_EQ(summary.at("routers").get<double>(), 10);
            EXPECT_EQ(summary.at("ok").get<double>(), 4);
            // Interrupted and not-started routers are counted apart and do not add to `failed`.
            EXPECT_EQ(summary.at("failed").get<double>(), 0);
            EXPECT_EQ(summary.at("outcomes").at("interrupted").get<double>(), 2);
            EXPECT_EQ(summary.at("outcomes").at("not-started").get<double>(), 4);
            EXPECT_EQ(summary.at("stopped_by").get<std::string>(), c.stopped_by);
            EXPECT_EQ(lines.at(4).at("error").at("kind").get<std::string>(), "interrupted");
        } else {
            const std::string& summary = c.format == "--csv" ? run.err : run.out;
            EXPECT_THAT(summary,
                        HasSubstr("10 routers: 4 ok, 0 failed, 2 interrupted, 4 not-started in "));
            EXPECT_THAT(summary, HasSubstr("Stopped by " + c.stopped_by));
        }
    }
}

TEST_F(FleetTest, ASecondSignalEndsTheRunAtOnce) {
    // The two signals reach the stopped tool together, so the second one
    // comes before the first could be acted upon.
    StartRebootThatHangsHalfway();
    const ToolRun run =
        Fleet(Inventory(10), {"--json", "--yes", "--jobs", "2", "reboot"}, {}, [&](pid_t pid) {
            WaitForTheHangingReboots();
            // Stopped, the tool cannot act on anything; both signals pile up and are delivered
            // when SIGCONT lets it run again. Without the stop the first might be handled before
            // the second is sent, and the test would be a race.
            kill(pid, SIGSTOP);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // SIGSTOP may take effect a little after kill() returns, so the state is polled.
            // /proc/PID/stat gives the command's name in parentheses and then the state, and T
            // means stopped: "1234 (wr745nctl) T ...".
            for (std::string state; state.find(") T") == std::string::npos &&
                                    std::chrono::steady_clock::now() < deadline;) {
                std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
                std::getline(stat, state);
            }
            kill(pid, SIGINT);
            kill(pid, SIGTERM);
            kill(pid, SIGCONT);
        });
    EXPECT_EQ(run.status, 143);
    EXPECT_LT(run.seconds, 20);
    EXPECT_THAT(run.err, HasSubstr("stopped at once by a second signal"));
    // The rows printed before stand (routers 1 to 4 at most); no further
    // row and no summary follow.
    const auto rows = RowOutcomes(run.out, "--json");
    EXPECT_LE(rows.size(), 4u) << run.out;
    EXPECT_THAT(rows, ::testing::Each(::testing::Pair(::testing::_, "ok")));
    EXPECT_THAT(run.out, Not(HasSubstr("summary")));
}

// `| head -1`: the reader goes away after the first row. SIGPIPE would end
// the tool there, half the fleet done and nothing more said; it is ignored,
// so every router is still reached and the summary goes to standard error,
// the output that remains.
TEST_F(FleetTest, AReaderThatGoesAwayDoesNotEndTheRun) {
    // Two jobs at 20 ms an answer need at least 400 ms for 40 routers, so most of the run is still
    // to come when the reader leaves after the first row.
    StartFleet(40, std::chrono::milliseconds(20));
    ToolCall call{
        {"--json", "fleet", "--inventory", Inventory(40), "--jobs", "2", "info", "firmware"},
        {"WR745N_PASSWORD=" + kAdminPassword},
        {},
        {}};
    call.output_lines = 1;
    call.limit = std::chrono::seconds(60);
    const ToolRun run = RunProgram(WR745NCTL_PATH, call);
    EXPECT_EQ(run.status, 0) << run.err;
    Json summary;
    std::string error;
    // Standard error is parsed as one JSON document, so the summary has to be the only thing on
    // it.
    ASSERT_TRUE(ParseJson(run.err, &summary, &error)) << error << run.err;
    EXPECT_EQ(summary.at("summary").at("routers").get<double>(), 40);
    EXPECT_EQ(summary.at("summary").at("ok").get<double>(), 40);
    // The rows after the first are lost with the reader, so the emulator's log has to show that
    // all forty routers were called.
    std::set<std::string> contacted;
    for (const auto& request : router->Requests()) contacted.insert(request.router);
    EXPECT_EQ(contacted.size(), 40u);
}

// Every row of a backup stopped half way tells the truth about its file:
// ok, and the whole document is in place; otherwise no file at all. No
// temporary file is left, though many calls were writing theirs.
TEST_F(FleetTest, AStoppedBackupLeavesWholeFilesAndTrueRows) {
    StartFleet(120, std::chrono::milliseconds(3));
    const std::string backups = directory + "/backups";
    // The tool makes the directory itself, so it may not be there yet at the first look. With the
    // error_code the iterator is then empty and does not throw.
    const auto files_in = [&backups] {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(backups, ignored)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    const ToolRun run =
        Fleet(Inventory(120), {"--json", "--jobs", "32", "backup", "--output-dir", backups}, {},
              [&](pid_t pid) {
                  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                  // Waits for 40 entries, temporary files among them, so that the signal comes in
                  // the middle: some files are done, and with 32 jobs others are under way.
                  while (files_in().size() < 40 && std::chrono::steady_clock::now() < deadline) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
                  kill(pid, SIGINT);
              });
    EXPECT_EQ(run.status, 130) << run.err;
    std::map<std::string, int> outcomes;
    for (const auto& [address, outcome] : RowOutcomes(run.out, "--json")) {
        ++outcomes[outcome];
        const std::string file = backups + "/" + address + ".json";
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        Json document;
        std::string error;
        if (outcome == "ok") {
            EXPECT_TRUE(ParseJson(text, &document, &error)) << address << ": " << error;
        } else {
            EXPECT_FALSE(std::filesystem::exists(file)) << address << " is " << outcome;
        }
    }
    // operator[] gives 0 for an outcome that did not occur. The sum of 120 rules out a missing row
    // and any fourth outcome, such as failed.
    EXPECT_EQ(outcomes["ok"] + outcomes["interrupted"] + outcomes["not-started"], 120) << run.out;
    EXPECT_GT(outcomes["interrupted"], 0);
    // A name that begins with a dot is a temporary file. With the count below, the directory holds
    // one file for each ok row and nothing else.
    for (const std::string& name : files_in()) EXPECT_FALSE(name.starts_with(".")) << name;
    EXPECT_EQ(files_in().size(), static_cast<size_t>(outcomes["ok"]));
}

// A router whose file cannot be written is not contacted: a name longer
// than the directory takes (a host name may have 253 bytes, ADDRESS.json
// 258), or a FIFO where its file would go.
TEST_F(FleetTest, ABackupThatCannotBeWrittenDoesNotContactItsRouter) {
    StartFleet(2);
    const std::string label(63, 'r');
    // 3 x 63 + 3 dots + 61 = 253 bytes, and with ".json" 258, just past the 255 a file name may
    // have. As a host name it is still valid, so the inventory accepts it and the trouble comes up
    // at the file.
    const std::string long_name = label + "." + label + "." + label + "." + std::string(61, 'r');
    const std::string backups = directory + "/backups";
    ASSERT_EQ(mkdir(backups.c_str(), 0700), 0);
    const std::string fifo = backups + "/" + FleetAddress(2) + ".json";
    // A plain open of a FIFO for writing blocks until somebody reads it, and nobody does here. The
    // tool has to see what it is before opening it, or the run would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string inventory = WriteFile(
        "inventory.csv", FleetAddress(1) + "\n" + FleetAddress(2) + "\n" + long_name + "\n");
    const ToolRun run = Fleet(inventory, {"--json", "backup", "--output-dir", backups});
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<Json> lines;
    std::string error;
    ASSERT_TRUE(ParseJsonLines(run.out, &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0].at("outcome").get<std::string>(), "ok");
    EXPECT_THAT(lines[1].at("error").at("message").get<std::string>(),
                HasSubstr(fifo + " is a FIFO, not a regular file"));
    EXPECT_THAT(lines[2].at("error").at("message").get<std::string>(),
                HasSubstr("its name has 258 bytes, more than the 255"));
    // The long name is no emulated router and could not show up in this log; the rule is proved by
    // router 2, which would have answered.
    for (const auto& request : router->Requests()) EXPECT_EQ(request.router, FleetAddress(1));
}

}  // namespace
}  // namespace wr745n::tool_testing
