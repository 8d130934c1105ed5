// /probe end to end: wr745n-exporter against emulated routers, every answer
// checked with promtool and read back as a scraper stores it.
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "exporter_test.h"
#include "host/text_encoding.h"
#include "plugin.h"
#include "router_paths.h"

namespace wr745n::exporter_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Labels = std::map<std::string, std::string>;

// Starts emulated routers and the real exporter, sends it HTTP requests, and checks both sides:
// the samples in the answer and the requests the routers saw. Each test starts its routers first,
// sets their faults, then writes a configuration and starts the exporter on it. Answers to /probe
// tell how one router fared, while /metrics gives the exporter's own counters, which add up over a
// test's probes. Several expected totals therefore depend on how many probes the test has made
// before it reads them.
constexpr const char* kModules =
    "modules:\n"
    "  basic: {metrics: basic}\n"
    "  full: {metrics: full}\n"
    "  named: {metrics: full, network_name_label: true}\n";

// The outcome that is 1, and that every other one is 0.
std::string Outcome(const Samples& samples) {
    // Stays empty when no sample is 1, so a caller's comparison with an outcome name fails too. If
    // two are 1, the failure is recorded and the later name is returned.
    std::string outcome;
    for (const auto& sample : samples.All("wr745n_probe_outcome")) {
        if (sample.value == 1) {
            EXPECT_TRUE(outcome.empty()) << "two outcomes";
            outcome = sample.labels.at("outcome");
        } else {
            EXPECT_EQ(sample.value, 0);
        }
    }
    return outcome;
}

// Two clients carry true and one false, which the full module must report as 2 wireless hosts and
// 1 unknown. The passphrase and the PPPoE password are distinctive texts, so that a search of the
// answer finds them if they leak.
emulator::RouterState OfficeRouter() {
    emulator::RouterState state;
    state.ssid = "Office-2";
    state.channel = 11;
    state.wifi_enabled = false;
    state.encryption_mode = 3;
    state.passphrase = "wifi-passphrase-9k";
    state.wan_link_up = false;
    state.wan_type = 2;
    state.pppoe_password = "pppoe-secret-4u";
    state.clients = {
        {"laptop", "00-1A-2B-3C-4D-01", "192.168.1.100", "01:00:00", true},
        {"phone", "00-1A-2B-3C-4D-02", "192.168.1.101", "01:00:00", true},
        {"printer", "00-1A-2B-3C-4D-03", "192.168.1.102", "01:00:00", false},
    };
    return state;
}

TEST_F(ExporterTest, AGoodRouterGivesEveryMetricOfItsModuleAndNoSecret) {
    StartRouters({OfficeRouter()});
    ASSERT_TRUE(StartExporter(WriteConfig(kModules, kDefaultLogin)));
    const std::string address = RouterAddress(0);
    // These samples are expected from all three modules, since the full set includes the basic
    // one. The firmware and hardware texts are not set in OfficeRouter, so they come from the
    // emulator's defaults.
    const std::map<std::pair<std::string, Labels>, double> basic = {
        {{"wr745n_up", {}}, 1},
        {{"wr745n_probe_success", {}}, 1},
        {{"wr745n_info",
          {{"firmware", "3.13.2Build130415Rel.51342n"}, {"hardware", "WR745Nv100000000"}}},
         1},
        {{"wr745n_wan_link_up", {}}, 0},
        {{"wr745n_wan_connection_type", {}}, 2},
        {{"wr745n_call_success", {{"call", "IsDevice"}}}, 1},
        {{"wr745n_call_success", {{"call", "GetRouteDialMode"}}}, 1},
    };
    // Expected from `full` and `named`, and required to be absent from `basic`: a missing sample,
    // not a zero.
    const std::map<std::pair<std::string, Labels>, double> full = {
        {{"wr745n_wifi_enabled", {}}, 0},
        {{"wr745n_wifi_channel", {}}, 11},
        {{"wr745n_wifi_security_mode", {}}, 3},
        {{"wr745n_hosts", {{"connection", "wireless"}}}, 2},
        {{"wr745n_hosts", {{"connection", "unknown"}}}, 1},
        {{"wr745n_call_success", {{"call", "GetHostList"}}}, 1},
    };
    for (const std::string module : {"basic", "full", "named"}) {
        SCOPED_TRACE(module);
        const Answer answer = Probe(address, module);
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_THAT(answer.content_type, HasSubstr("text/plain; version=0.0.4"));
        EXPECT_EQ(PromtoolFindings(answer.body), "");
        const Samples samples(answer.body);
        EXPECT_EQ(Outcome(samples), "success");
        for (const auto& [metric, value] : basic)
            EXPECT_EQ(samples.Value(metric.first, metric.second), value) << metric.first;
        for (const auto& [metric, value] : full) {
            if (module == "basic") {
                EXPECT_FALSE(samples.Value(metric.first, metric.second).has_value())
                    << metric.first;
            } else {
                EXPECT_EQ(samples.Value(metric.first, metric.second), value) << metric.first;
            }
        }
        // The network name appears only where the module sets network_name_label; `full` has the
        // same metrics without that label and must give no such series.
        EXPECT_EQ(samples.All("wr745n_wifi_info").size(), module == "named" ? 1u : 0u);
        if (module == "named") {
            EXPECT_EQ(samples.Value("wr745n_wifi_info", {{"network_name", "Office-2"}}), 1);
        }
        for (const std::string& secret :
             {std::string("wifi-passphrase-9k"), std::string("pppoe-secret-4u"), kAdminPassword})
            EXPECT_THAT(answer.body, Not(HasSubstr(secret)));
    }
    const Answer own = Get("/metrics");
    EXPECT_EQ(PromtoolFindings(own.body), "");
    // One success for each of the three modules probed above.
    EXPECT_EQ(Samples(own.body).Value("wr745n_exporter_probes_total", {{"outcome", "success"}}), 3);
    // The PPPoE account page, which holds its password, is never asked for.
    for (const auto& request : routers->Requests()) EXPECT_NE(request.target, testing::kPppoePage);
}

TEST_F(ExporterTest, FailingRoutersCarryTheDiagnosisOutcome) {
    emulator::RouterState other_model;
    other_model.model = "TL-WR841N";
    // Routers 0 to 5; RouterAddress(6) has no router at all.
    StartRouters({{}, {}, other_model, {}, {}, {}});
    // The place of the fault decides the outcome. A 503 on the start page fails the first call,
    // IsDevice, so the router counts as down. Faults on the status pages let IsDevice succeed, so
    // the router stays up and a later call fails.
    routers->SetFault(testing::kStartPage, {emulator::Fault::Kind::Status, 503}, RouterAddress(3));
    routers->SetFault("/userRpm/StatusRpm.htm", {emulator::Fault::Kind::Status, 500},
                      RouterAddress(4));
    emulator::Fault stall{emulator::Fault::Kind::Stall};
    // Longer than the 1.5 s scrape timeout sent with each probe, so the call cannot finish before
    // the deadline.
    stall.duration = std::chrono::milliseconds(2500);
    routers->SetFault(testing::kStatusPage, stall, RouterAddress(5));
    // Router 1 has its own entry with the wrong password, which takes precedence over the default
    // login the other routers use.
    ASSERT_TRUE(StartExporter(
        WriteConfig(kModules, std::string(kDefaultLogin) + "  targets:\n    " + RouterAddress(1) +
                                  ": {user: admin, password_file: @WRONG@}\n")));
    struct Case {
        int router;
        const char* outcome;
        bool up;
        const char* failed_call;
        const char* later_call;  // made after the failure, or "" when the probe stops there
    };
    // Routers 4 and 5 both fail in GetSoftwareVersion with the router up, but only the timeout
    // ends the probe: after an HTTP 500 the remaining calls are still made, and GetHostList
    // succeeds. A failed IsDevice stops the probe at once.
    const Case cases[] = {
        {0, "success", true, "", "GetHostList"},
        {1, "credentials-refused", false, "IsDevice", ""},
        {2, "other-model", false, "IsDevice", ""},
        {3, "http-error", false, "IsDevice", ""},
        {4, "failed", true, "GetSoftwareVersion", "GetHostList"},
        {5, "timed-out", true, "GetSoftwareVersion", ""},
        {6, "unreachable", false, "IsDevice", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        const Answer answer = Probe(RouterAddress(c.router), "full", "1.5");
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(PromtoolFindings(answer.body), "");
        EXPECT_LT(answer.seconds, 1.5);
        const Samples samples(answer.body);
        EXPECT_EQ(Outcome(samples), c.outcome);
        EXPECT_EQ(samples.Value("wr745n_up"), c.up ? 1 : 0);
        // Success needs more than a router that is up: routers 4 and 5 are up and must still give
        // 0 here, because one of their calls failed.
        EXPECT_EQ(samples.Value("wr745n_probe_success"),
                  c.up && std::string(c.failed_call).empty());
        if (*c.failed_call != '\0') {
            EXPECT_EQ(samples.Value("wr745n_call_success", {{"call", c.failed_call}}), 0);
        }
        if (*c.later_call != '\0') {
            EXPECT_EQ(samples.Value("wr745n_call_success", {{"call", c.later_call}}), 1);
        } else {
            // The full module was asked for, so missing host samples show that the probe stopped
            // before it had a host list.
            EXPECT_TRUE(samples.All("wr745n_hosts").empty());
        }
    }
    // Each outcome occurs in exactly one case, so every counter must stand at 1, and the duration
    // histogram must have counted all 7 probes, the failed ones included.
    const Samples own(Get("/metrics").body);
    for (const auto& c : cases)
        EXPECT_EQ(own.Value("wr745n_exporter_probes_total", {{"outcome", c.outcome}}), 1)
            << c.outcome;
    EXPECT_EQ(own.Value("wr745n_exporter_probe_duration_seconds_count"), 7);
}

// The line breaks a page leaves in a text, as a label shows them.
std::string BreaksReplaced(std::string text) {
    // Each break becomes one U+FFFD, so "\r\n" gives two. The search can resume at the same
    // position because the three bytes put there contain no line break.
    for (size_t at = text.find_first_of("\r\n"); at != std::string::npos;
         at = text.find_first_of("\r\n", at))
        text.replace(at, 1, "\xEF\xBF\xBD");
    return text;
}

TEST_F(ExporterTest, HostileRouterTextsBecomeValidLabelValues) {
    emulator::RouterState state;
    // Quotes, backslashes, a line break, GBK characters and a byte GBK has no
    // character for.
    state.firmware = "3.13\"x\\y\\\"z\xD6\xD0\xCE\xC4\x81";
    state.hardware = "v1\\n\"\"\r\nend\xFF";
    // Written out unescaped, this name would close the label value and start a line of its own
    // that reads as a HELP comment.
    state.ssid = "\"}\\\n# HELP \xB0\xEC\xB9\xAB";
    emulator::RouterState huge;
    huge.firmware = std::string(1000055, 'v');
    StartRouters({state, huge});
    ASSERT_TRUE(StartExporter(WriteConfig(kModules, kDefaultLogin)));
    // What the module itself reads from these pages.
    testing::Plugin plugin;
    const std::string a = RouterAddress(0);
    // The expected labels are built from what the plugin reads off the same pages, not from the
    // strings set above, so any change the pages make to a text is in both.
    std::string firmware, hardware, ssid;
    ASSERT_EQ(plugin.GetSoftwareVersion(a, "admin", kAdminPassword, &firmware), 0);
    ASSERT_EQ(plugin.GetHardwareVersion(a, "admin", kAdminPassword, &hardware), 0);
    ASSERT_EQ(plugin.GetWifiSSID(a, "admin", kAdminPassword, &ssid), 0);
    // Guards the test itself: if the emulator or the plugin dropped the hostile bytes, the checks
    // below would pass without testing any escaping.
    const std::string all = firmware + hardware + ssid;
    for (const char hostile : {'"', '\\', '\n', '\xD6', '\x81', '\xFF'})
        ASSERT_NE(all.find(hostile), std::string::npos) << "the pages lost byte " << int(hostile);

    const Answer answer = Probe(a, "named");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(PromtoolFindings(answer.body), "");
    const Samples samples(answer.body);
    // Control characters stand as U+FFFD, and nothing else changes.
    EXPECT_EQ(
        samples.Value("wr745n_info", {{"firmware", host::GbkToUtf8(firmware)},
                                      {"hardware", BreaksReplaced(host::GbkToUtf8(hardware))}}),
        1);
    EXPECT_EQ(samples.Value("wr745n_wifi_info",
                            {{"network_name", BreaksReplaced(host::GbkToUtf8(ssid))}}),
              1);
    // Both sides of the comparisons above use GbkToUtf8, so a wrong conversion would go unseen
    // there. This compares with fixed UTF-8 bytes for D6 D0 CE C4.
    EXPECT_THAT(host::GbkToUtf8(firmware),
                HasSubstr("\xE4\xB8\xAD\xE6\x96\x87"));  // the two characters

    // A megabyte of version is cut to 128 bytes, its end marked.
    const Answer long_text = Probe(RouterAddress(1), "basic");
    EXPECT_EQ(PromtoolFindings(long_text.body), "");
    const std::vector<Sample> info = Samples(long_text.body).All("wr745n_info");
    ASSERT_EQ(info.size(), 1u);
    // 125 letters and the 3 bytes of the UTF-8 ellipsis make up the 128.
    EXPECT_EQ(info[0].labels.at("firmware"), std::string(125, 'v') + "\xE2\x80\xA6");
    // Bounds the whole answer, so the long text cannot come through in some other place either.
    EXPECT_LT(long_text.body.size(), 4096u);
}

TEST_F(ExporterTest, RefusedProbesNeverReachARouter) {
    // Both routers run, but only router 0 is configured and there is no default login. A probe
    // wrongly let through to router 1 would therefore show in its request log.
    StartRouters({{}, {}});
    ASSERT_TRUE(
        StartExporter(WriteConfig(kModules, "  targets:\n    " + RouterAddress(0) +
                                                ": {user: admin, password_file: @PASSWORD@}\n")));
    const std::string covered = "/probe?target=" + RouterAddress(0);
    struct Case {
        std::string target;
        httplib::Headers headers;
        const char* refusal;
    };
    // Most cases name the covered router and spoil one other thing, so the refusal cannot come
    // from the target not being covered.
    const Case cases[] = {
        {"/probe?target=" + RouterAddress(1), {}, "is not covered by"},
        {"/probe", {}, "no target"},
        {"/probe?target=" + RouterAddress(0) + ":8080", {}, "is no router address"},
        {covered + "&target=" + RouterAddress(1), {}, "target= stands more than once"},
        {covered + "&module=everything", {}, "unknown module \"everything\""},
        {covered, {{"X-Prometheus-Scrape-Timeout-Seconds", "soon"}}, "must be a number of seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Answer answer = Get(c.target, c.headers);
        EXPECT_EQ(answer.status, 400);
        EXPECT_THAT(answer.body, HasSubstr(c.refusal));
    }
    EXPECT_TRUE(routers->Requests().empty());
    // The counterpart to the empty log: a valid probe does leave requests there, so the log was
    // recording all along.
    EXPECT_EQ(Probe(RouterAddress(0)).status, 200);
    EXPECT_FALSE(routers->Requests().empty());
}

// With one call slot: a call that outlives its probe keeps the slot, shows
// in /metrics, and the next probe that cannot get the slot in time answers
// no-slot without sending anything.
TEST_F(ExporterTest, AtTheDeadlineTheProbeAnswersAndTheCallStaysCounted) {
    StartRouters({{}, {}});
    emulator::Fault stall{emulator::Fault::Kind::Stall};
    stall.duration = std::chrono::milliseconds(3000);
    routers->SetFault(testing::kStartPage, stall, RouterAddress(0));
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 1\n", kDefaultLogin)));
    // Gives -1 when the gauge is missing, so that a missing gauge is not taken for 0 calls in
    // flight.
    const auto in_flight = [&] {
        return Samples(Get("/metrics").body).Value("wr745n_exporter_calls_in_flight").value_or(-1);
    };

    const Answer stalled = Probe(RouterAddress(0), "", "1");  // deadline 0.5 s
    // The lower bound shows that the probe waited for its deadline and did not fail early; the
    // upper one that it answered within the 1 s scrape timeout.
    EXPECT_GE(stalled.seconds, 0.45);
    EXPECT_LT(stalled.seconds, 1.0);
    const Samples first(stalled.body);
    EXPECT_EQ(Outcome(first), "timed-out");
    EXPECT_EQ(first.Value("wr745n_call_success", {{"call", "IsDevice"}}), 0);
    // The probe has answered, but its call is still held by the 3 s stall and must go on being
    // counted.
    EXPECT_EQ(in_flight(), 1);

    // Must run while the first call still holds the slot. The first probe took under 1 s and this
    // one may take under 1 s, which stays below the 3 s stall. Router 1 is healthy, so only the
    // missing slot can keep it from succeeding.
    const Answer waiting = Probe(RouterAddress(1), "", "1");
    EXPECT_LT(waiting.seconds, 1.0);
    EXPECT_EQ(Outcome(Samples(waiting.body)), "no-slot");
    for (const auto& request : routers->Requests()) EXPECT_EQ(request.router, RouterAddress(0));

    // Waits for the stalled call to end by itself; 10 s leaves ample room after a 3 s stall, and
    // the bound keeps a call that never ends from hanging the test.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (in_flight() != 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(in_flight(), 0);
    // The same router that got no slot now succeeds, which shows that the slot was given back.
    EXPECT_EQ(Outcome(Samples(Probe(RouterAddress(1), "", "1").body)), "success");
}

// Many probes at once share the call slots: no more requests reach the
// routers at one moment than the configured concurrency, and every probe
// still succeeds.
TEST_F(ExporterTest, ConcurrentProbesNeverExceedTheCallLimit) {
    constexpr int kRouters = 12;
    StartRouters(std::vector<emulator::RouterState>(kRouters), std::chrono::milliseconds(30));
    ASSERT_TRUE(StartExporter(WriteConfig("concurrency: 3\n", kDefaultLogin)));
    // Sized before the threads start, so each thread writes only its own element and no lock is
    // needed. The loop index is captured by value because it changes while the threads run, and
    // the results are read only after the joins.
    std::vector<std::string> outcomes(kRouters);
    std::vector<std::thread> probes;
    for (int i = 0; i < kRouters; ++i) {
        probes.emplace_back(
            [&, i] { outcomes[i] = Outcome(Samples(Probe(RouterAddress(i), "full").body)); });
    }
    for (auto& probe : probes) probe.join();
    EXPECT_EQ(outcomes, std::vector<std::string>(kRouters, "success"));
    EXPECT_LE(routers->PeakConcurrentRequests(), 3u);
    // Without this lower bound, an exporter that ran its probes one after another would pass the
    // limit check too.
    EXPECT_GE(routers->PeakConcurrentRequests(), 2u);
}

TEST_F(ExporterTest, LandingPageLinksAndHealth) {
    StartRouters({{}});
    ASSERT_TRUE(StartExporter(WriteConfig(kModules, kDefaultLogin)));
    const Answer page = Get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.content_type, HasSubstr("text/html"));
    // The ampersand must stand as an HTML entity in the page, and `named` shows that the list of
    // modules comes from the configuration.
    for (const char* text : {"/probe?target=ADDRESS&amp;module=NAME", "<code>named</code>",
                             "href=\"/metrics\"", "href=\"/-/healthy\""})
        EXPECT_THAT(page.body, HasSubstr(text));
    EXPECT_EQ(Get("/-/healthy").status, 200);
    EXPECT_EQ(Get("/nothing-here").status, 404);
    // The target is covered and the query is valid, so only the method can be the reason for the
    // 405.
    EXPECT_EQ(httplib::Client("127.0.0.1", port).Post("/probe?target=" + RouterAddress(0))->status,
              405);
    EXPECT_TRUE(routers->Requests().empty());
}

TEST_F(ExporterTest, ConfigurationProblemsStopTheStartWithTheirLine) {
    struct Case {
        std::string credentials;
        const char* message;
    };
    const Case cases[] = {
        {"  default: {user: admin, password: admin}\n",
         "config.yml:3: credentials default: a password never stands"},
        {"  default: {user: admin, password_file: /nonexistent/pw, allow_any_target: true}\n",
         "config.yml:3: cannot read the password file /nonexistent/pw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Runs the program to its end: a bad configuration must make it exit with status 2 and not
        // start serving.
        const Finished run =
            RunToEnd({WR745N_EXPORTER_PATH, "--config", WriteConfig("", c.credentials)}, "");
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.output, HasSubstr(c.message));
    }
    // The check with a good configuration must also end by itself, with status 0.
    const Finished check = RunToEnd(
        {WR745N_EXPORTER_PATH, "--check-config", "--config", WriteConfig("", kDefaultLogin)}, "");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("is valid"));
}

}  // namespace
}  // namespace wr745n::exporter_testing
