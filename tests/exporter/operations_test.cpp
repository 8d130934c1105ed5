// wr745n-exporter as an operator runs it: reloading its configuration, its
// log, its own metrics, a probe's debug answer, the check of a
// configuration, its options, and what it keeps from other users.
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <sched.h>
#include <thread>

#include "exporter_test.h"
#include "router_paths.h"

namespace wr745n::exporter_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Clock = std::chrono::steady_clock;

std::string Covering(int router, const char* password_file = "@PASSWORD@") {
    return "  targets:\n    " + RouterAddress(router) +
           ": {user: admin, password_file: " + password_file + "}\n";
}

std::string OutcomeOf(const Answer& answer) {
    for (const auto& sample : Samples(answer.body).All("wr745n_probe_outcome"))
        if (sample.value == 1) return sample.labels.at("outcome");
    return "";
}

// SIGHUP and POST /-/reload read the configuration and the password files
// again; with a problem in them the exporter keeps what it had and says
// why in its log. Before, SIGHUP ended it with status 129.
TEST_F(ExporterTest, ReloadTakesNewSettingsAndKeepsTheOldOnAProblem) {
    StartRouters({{}, {}});
    const std::string config = WriteConfig("", Covering(0));
    ASSERT_TRUE(StartExporter(config));
    EXPECT_EQ(Probe(RouterAddress(1)).status, 400);

    WriteConfig("", Covering(0) + "    " + RouterAddress(1) +
                        ": {user: admin, password_file: @PASSWORD@}\n");
    exporter->Signal(SIGHUP);
    ASSERT_TRUE(exporter->WaitForLine("configuration reloaded", std::chrono::seconds(10)))
        << exporter->Log();
    EXPECT_EQ(OutcomeOf(Probe(RouterAddress(1))), "success");

    files.Write("config.yml", "listen: 127.0.0.1:0\nbogus: 1\n");
    const Answer refused = Send("POST", "/-/reload");
    EXPECT_EQ(refused.status, 500);
    EXPECT_THAT(refused.body, Not(HasSubstr(files.path())));
    EXPECT_TRUE(exporter->WaitForLine("unknown key \\\"bogus\\\"", std::chrono::seconds(5)))
        << exporter->Log();
    EXPECT_EQ(OutcomeOf(Probe(RouterAddress(1))), "success");  // the old settings hold
    EXPECT_EQ(Samples(Get("/metrics").body).Value("wr745n_exporter_config_last_reload_successful"),
              0);

    // The password files are read again too.
    WriteConfig("", Covering(1, "@WRONG@"));
    EXPECT_EQ(Send("POST", "/-/reload").status, 200);
    EXPECT_EQ(OutcomeOf(Probe(RouterAddress(1))), "credentials-refused");
    EXPECT_EQ(Probe(RouterAddress(0)).status, 400);
    EXPECT_EQ(Samples(Get("/metrics").body).Value("wr745n_exporter_config_last_reload_successful"),
              1);
    EXPECT_EQ(Send("GET", "/-/reload").status, 405);
    EXPECT_EQ(exporter->Wait(std::chrono::milliseconds(100)), -1);  // still running
}

// The first stop signal lets the answers under way be written; a second one
// while they are ends the exporter at once, as it ends every program of
// the project.
TEST_F(ExporterTest, ASecondStopSignalEndsItAtOnce) {
    StartRouters({{}});
    routers->SetFault(testing::kStartPage,
                      {emulator::Fault::Kind::Stall, 0, std::chrono::seconds(60)});
    ASSERT_TRUE(StartExporter(WriteConfig("", Covering(0))));
    // The probe gets no answer: the exporter ends under it.
    auto probe = std::async(std::launch::async, [this] {
        httplib::Client client("127.0.0.1", port);
        return client.Get("/probe?target=" + RouterAddress(0)).error();
    });
    ASSERT_TRUE(routers->WaitForRequests(1, std::chrono::seconds(10)));
    exporter->Signal(SIGTERM);
    EXPECT_EQ(exporter->Wait(std::chrono::milliseconds(300)), -1);  // the probe is under way
    exporter->Signal(SIGTERM);
    EXPECT_EQ(exporter->Wait(std::chrono::seconds(3)), 128 + SIGTERM);
    EXPECT_THAT(exporter->Log(), HasSubstr("stopped at once by a second signal"));
    EXPECT_NE(probe.get(), httplib::Error::Success);
    exporter.reset();
}

// What a client sends is read one way only: a second '=' or a ';' in a
// value, a HEAD of /probe (which probes the router as a GET does) and an
// echo of what was sent back to a terminal are refused or escaped, and the
// configuration's path is never shown.
TEST_F(ExporterTest, ProbeRequestsAreReadOneWayAndEchoedSafely) {
    StartRouters({{}, {}});
    ASSERT_TRUE(StartExporter(WriteConfig("", Covering(0))));
    struct Case {
        std::string target;
        const char* refusal;
    };
    const Case cases[] = {
        {"/probe?target=127.0.2.1=" + RouterAddress(0), "the value of target= holds a raw '='"},
        {"/probe?target=" + RouterAddress(0) + ";target=" + RouterAddress(1), "raw '=' or ';'"},
        {"/probe?target=%1b%5b2J%07%00", "target \"\\x1b[2J\\x07\\x00\" is no router address"},
        {"/probe?target=" + RouterAddress(1), "is not covered by the configuration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer answer = Get(c.target);
        EXPECT_EQ(answer.status, 400);
        EXPECT_THAT(answer.body, HasSubstr(c.refusal));
        EXPECT_THAT(answer.body, Not(HasSubstr(files.path())));
        EXPECT_EQ(answer.body.find('\x1b'), std::string::npos);
    }
    EXPECT_EQ(Send("HEAD", "/probe?target=" + RouterAddress(0)).status, 405);
    EXPECT_TRUE(routers->Requests().empty());
    // A scrape timeout beyond any limit is clamped, not an instant timeout.
    const Answer huge = Probe(RouterAddress(0), "", "1e10");
    EXPECT_EQ(OutcomeOf(huge), "success");
    EXPECT_EQ(Samples(Get("/metrics").body)
                  .Value("wr745n_exporter_probes_refused_total", {{"reason", "bad-query"}}),
              2);
}

// One logfmt line per failed or refused probe on standard error, the
// level chosen with --log.level; debug=true answers with the calls.
TEST_F(ExporterTest, FailedAndRefusedProbesAreLoggedAndDebugShowsTheCalls) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig(
        "", "  default: {user: admin, password_file: @WRONG@, allow_any_target: true}\n")));
    EXPECT_TRUE(exporter->WaitForLine("allow_any_target: true", std::chrono::seconds(5)));
    EXPECT_EQ(Get("/probe?module=nothing").status, 400);
    EXPECT_EQ(OutcomeOf(Probe(RouterAddress(0), "basic")), "credentials-refused");
    const auto refused = exporter->WaitForLine("probe refused", std::chrono::seconds(5));
    ASSERT_TRUE(refused) << exporter->Log();
    EXPECT_THAT(
        *refused,
        ::testing::MatchesRegex(
            "ts=[0-9T:.-]+Z level=warn msg=\"probe refused\" reason=no-target target=\"\""));
    const auto failed = exporter->WaitForLine("probe failed", std::chrono::seconds(5));
    ASSERT_TRUE(failed) << exporter->Log();
    EXPECT_THAT(*failed,
                ::testing::MatchesRegex(
                    "ts=[0-9T:.-]+Z level=warn msg=\"probe failed\" target=" + RouterAddress(0) +
                    " module=basic outcome=credentials-refused "
                    "duration_seconds=[0-9.]+"));
    EXPECT_THAT(exporter->Log(), Not(HasSubstr("not-the-password")));

    const Answer debug = Get("/probe?target=" + RouterAddress(0) + "&debug=true");
    EXPECT_EQ(debug.status, 200);
    EXPECT_THAT(debug.content_type, HasSubstr("text/plain; charset=utf-8"));
    EXPECT_THAT(debug.body, HasSubstr("Probe of " + RouterAddress(0) + " with module basic"));
    EXPECT_THAT(debug.body, ::testing::ContainsRegex("IsDevice +failed"));
    EXPECT_THAT(debug.body, HasSubstr("Diagnosis: "));
    EXPECT_THAT(debug.body, HasSubstr("Outcome: credentials-refused"));
    EXPECT_THAT(debug.body, HasSubstr("wr745n_up 0"));

    // At level error, probes leave no line (nor does the start: the
    // exporter is found on the port the first one had).
    EXPECT_EQ(exporter->Stop(), 0);
    const std::string config = files.Write(
        "quiet.yml", "listen: 127.0.0.1:" + std::to_string(port) +
                         "\ncredentials:\n  default: {user: admin, allow_any_target: true, "
                         "password_file: " +
                         files.path() + "/wrong}\n");
    exporter = std::make_unique<ChildProcess>(
        std::vector<std::string>{WR745N_EXPORTER_PATH, "--config.file", config, "--module",
                                 WR745N_MODULE_PATH, "--log.level", "error"},
        files.path() + "/quiet.log");
    const auto ready = [&] {
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Get("/-/ready");
        return answer && answer->status == 200;
    };
    for (const auto end = Clock::now() + std::chrono::seconds(10); !ready() && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Get("/probe").status, 400);
    EXPECT_EQ(OutcomeOf(Probe(RouterAddress(0), "basic")), "credentials-refused");
    EXPECT_THAT(exporter->Log(), Not(HasSubstr("probe ")));
}

TEST_F(ExporterTest, OwnMetricsHoldTheProcessAndTheRefusals) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig("", kDefaultLogin)));
    EXPECT_EQ(Get("/probe?target=10.9.9.9").status, 400);
    EXPECT_EQ(Get("/probe?target=" + RouterAddress(0) + "&module=x").status, 400);
    const Answer own = Get("/metrics");
    EXPECT_EQ(PromtoolFindings(own.body), "");
    const Samples samples(own.body);
    EXPECT_EQ(samples.Value("wr745n_exporter_probes_refused_total", {{"reason", "not-covered"}}),
              1);
    EXPECT_EQ(samples.Value("wr745n_exporter_probes_refused_total", {{"reason", "unknown-module"}}),
              1);
    EXPECT_GT(samples.Value("process_resident_memory_bytes").value_or(0), 1 << 20);
    EXPECT_GT(samples.Value("process_virtual_memory_bytes").value_or(0), 1 << 20);
    EXPECT_GT(samples.Value("process_open_fds").value_or(0), 2);
    EXPECT_GT(samples.Value("process_max_fds").value_or(0), 1000);
    EXPECT_GE(samples.Value("process_cpu_seconds_total").value_or(-1), 0);
    const double start = samples.Value("process_start_time_seconds").value_or(0);
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_GT(start, now - 60);
    EXPECT_LE(start, now);
}

// --check-config reports every problem of one run, each with its file and
// line, and hangs on nothing.
TEST_F(ExporterTest, CheckConfigReportsEveryProblemInOneRun) {
    StartRouters({{}});
    const std::string fifo = files.path() + "/fifo.password";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    files.Write("empty.password", "");
    files.Write("beside.password", "pw\n");
    const std::string config =
        files.Write("config.yml",
                    // The emulator holds 127.0.1.1:80.
                    "listen: " + RouterAddress(0) +
                        ":80\n"
                        "credentials:\n"
                        "  targets:\n"
                        "    10.0.0.1: {user: a, password_file: empty.password}\n"
                        "    10.0.0.2: {user: a, password_file: " +
                        fifo +
                        "}\n"
                        "    10.0.0.3: {user: a, password_file: missing-1}\n"
                        "    10.0.0.4: {user: a, password_file: /nonexistent/missing-2}\n"
                        "    10.0.0.5: {user: a, password_file: beside.password}\n");
    const auto start = Clock::now();
    const Finished check = RunToEnd({WR745N_EXPORTER_PATH, "--check-config", "--config", config},
                                    "", std::chrono::seconds(20));
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5);
    EXPECT_EQ(check.status, 2);
    const std::string c = config;
    for (const std::string& problem :
         {c + ":4: the password file " + files.path() + "/empty.password is empty",
          c + ":5: the password file " + fifo + " is no regular file",
          c + ":6: cannot read the password file " + files.path() + "/missing-1",
          c + ":7: cannot read the password file /nonexistent/missing-2",
          c + ": listen: cannot listen on " + RouterAddress(0) + ":80: the address is in use"})
        EXPECT_THAT(check.output, HasSubstr(problem));
    EXPECT_THAT(check.output, Not(HasSubstr("beside.password")));
    EXPECT_THAT(check.output, Not(HasSubstr("secret file")));
}

TEST_F(ExporterTest, HelpAndVersionGoToStandardOutputAndAUsageErrorIsOneLine) {
    const auto only_stdout = [](const std::string& option) {
        return RunToEnd(
            {"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>/dev/null", WR745N_EXPORTER_PATH, option}, "");
    };
    const Finished help = only_stdout("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, HasSubstr("--web.listen-address"));
    EXPECT_THAT(help.output, HasSubstr("--config.file"));
    EXPECT_EQ(only_stdout("-h").output, help.output);
    const Finished version = only_stdout("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.output, ::testing::MatchesRegex("wr745n-exporter [0-9.]+\n"));
    const Finished wrong = RunToEnd({WR745N_EXPORTER_PATH, "--listen-adress", "x"}, "");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_THAT(wrong.output,
                ::testing::MatchesRegex("wr745n-exporter: [^\n]*--listen-adress[^\n]*\n"
                                        "See: wr745n-exporter --help\n"));
}

// Runs a program without any capability, as a process of an ordinary
// user is.
const std::vector<std::string> kWithoutCapabilities = {"/usr/bin/setpriv",
                                                       "--securebits",
                                                       "+noroot,+noroot_locked",
                                                       "--bounding-set",
                                                       "-all",
                                                       "--inh-caps",
                                                       "-all",
                                                       "--"};

// Whether another process of the same user, without capabilities, may
// trace `target`: 0 yes, 1 refused.
int TraceAsTheSameUser(pid_t target) {
    const pid_t tracer = fork();
    if (tracer == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[2] = {};
        if (syscall(SYS_capset, &header, none) != 0) _exit(3);
        if (ptrace(PTRACE_ATTACH, target, nullptr, nullptr) != 0) _exit(errno == EPERM ? 1 : 2);
        waitpid(target, nullptr, __WALL);
        ptrace(PTRACE_DETACH, target, nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(tracer, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Holding the routers' passwords, the exporter makes no core dump and lets
// no other process of its user read its memory or trace it.
TEST_F(ExporterTest, NoOtherProcessMayTraceTheExporter) {
    StartRouters({{}});
    const std::string config = WriteConfig("", kDefaultLogin);
    std::vector<std::string> plain = kWithoutCapabilities;
    plain.push_back("/bin/sleep");
    plain.push_back("30");
    ChildProcess sleeper(plain, files.path() + "/sleep.log");
    std::vector<std::string> words = kWithoutCapabilities;
    for (const std::string word :
         {WR745N_EXPORTER_PATH, "--config", config.c_str(), "--module", WR745N_MODULE_PATH})
        words.push_back(word);
    ChildProcess guarded(words, files.path() + "/guarded.log");
    ASSERT_TRUE(guarded.WaitForLine("listening on", std::chrono::seconds(10))) << guarded.Log();
    EXPECT_EQ(TraceAsTheSameUser(sleeper.pid()), 0);  // the check can trace what allows it
    EXPECT_EQ(TraceAsTheSameUser(guarded.pid()), 1);
    EXPECT_EQ(guarded.Stop(), 0) << guarded.Log();
}

}  // namespace
}  // namespace wr745n::exporter_testing
