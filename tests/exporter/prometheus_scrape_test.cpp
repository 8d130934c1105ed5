// Debian's Prometheus scrapes 50 emulated routers through the exporter with
// the usual multi-target relabelling and file-based discovery; the result is
// read back through its query API. Nothing is mocked.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "exporter_test.h"
#include "json_text.h"

namespace wr745n::exporter_testing {
namespace {

using wr745n::testing::Json;
using Clock = std::chrono::steady_clock;

constexpr int kRouters = 50;
constexpr int kPrometheusPort = 9090;

std::string PrometheusConfig(int exporter_port, const std::string& targets_file) {
    return "global:\n"
           "  scrape_interval: 1s\n"
           "  scrape_timeout: 1s\n"
           "scrape_configs:\n"
           "  - job_name: wr745n\n"
           "    metrics_path: /probe\n"
           "    params:\n"
           "      module: [basic]\n"
           "    file_sd_configs:\n"
           "      - files: ['" +
           targets_file +
           "']\n"
           "    relabel_configs:\n"
           "      - source_labels: [__address__]\n"
           "        target_label: __param_target\n"
           "      - source_labels: [__param_target]\n"
           "        target_label: instance\n"
           "      - target_label: __address__\n"
           "        replacement: 127.0.0.1:" +
           std::to_string(exporter_port) + "\n";
}

// The result vector of an instant query; empty when the query fails.
std::vector<Json> Query(const std::string& promql) {
    httplib::Client client("127.0.0.1", kPrometheusPort);
    client.set_read_timeout(10, 0);
    const httplib::Params parameters = {{"query", promql}};
    const auto result = client.Get("/api/v1/query", parameters, httplib::Headers());
    Json document;
    std::string error;
    if (!result || result->status != 200 ||
        !wr745n::testing::ParseJson(result->body, &document, &error) ||
        document.value("status", "") != "success") {
        return {};
    }
    return document.at("data").at("result").get<std::vector<Json>>();
}

// A file of Prometheus's file-based discovery with the routers
// RouterAddress(0 .. count - 1).
std::string WriteTargets(const ScratchDirectory& files, int count) {
    std::string targets = "[{\"targets\": [";
    for (int i = 0; i < count; ++i) targets += (i > 0 ? ", \"" : "\"") + RouterAddress(i) + "\"";
    return files.Write("routers.json", targets + "]}]\n");
}

// Debian's Prometheus on `config`, once it is ready; null (with its log in
// the failure) when it does not get ready.
std::unique_ptr<ChildProcess> StartPrometheus(const ScratchDirectory& files,
                                              const std::string& config) {
    auto prometheus = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            WR745N_PROMETHEUS_PATH, "--config.file=" + files.Write("prometheus.yml", config),
            "--storage.tsdb.path=" + files.path() + "/tsdb",
            "--web.listen-address=127.0.0.1:" + std::to_string(kPrometheusPort)},
        files.path() + "/prometheus.log");
    if (!prometheus->WaitForLine("Server is ready to receive web requests",
                                 std::chrono::seconds(30))) {
        ADD_FAILURE() << prometheus->Log();
        return nullptr;
    }
    return prometheus;
}

// The value of a query that gives one number, e.g. count(...); -1 when it
// gives none.
double Number(const std::string& promql) {
    const std::vector<Json> result = Query(promql);
    if (result.size() != 1) return -1;
    return std::stod(result[0].at("value").at(1).get<std::string>());
}

TEST_F(ExporterTest, PrometheusScrapesFiftyRoutersThroughTheExporter) {
    // Three fail, each its own way: a login the router refuses, another
    // model, and a router that hangs up on every request.
    const int refuses = 5, other_model = 17, hangs_up = 33;
    std::vector<emulator::RouterState> states(kRouters);
    states[other_model].model = "TL-WR841N";
    StartRouters(states);
    routers->SetFault("*", {emulator::Fault::Kind::CloseBeforeAnswer}, RouterAddress(hangs_up));
    ASSERT_TRUE(StartExporter(
        WriteConfig("",
                    "  default: {user: admin, password_file: @PASSWORD@, allowed_targets: "
                    "[127.0.1.0/24]}\n  targets:\n    " +
                        RouterAddress(refuses) + ": {user: admin, password_file: @WRONG@}\n")));

    const std::string targets_file = WriteTargets(files, kRouters);
    const auto prometheus = StartPrometheus(files, PrometheusConfig(port, targets_file));
    ASSERT_TRUE(prometheus) << files.path();

    // Two scrapes of every router.
    const auto bound = Clock::now() + std::chrono::seconds(60);
    while (Number("count(count_over_time(wr745n_up[1m]) >= 2)") != kRouters && Clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(Number("count(count_over_time(wr745n_up[1m]) >= 2)"), kRouters) << prometheus->Log();

    EXPECT_EQ(Number("count(wr745n_up)"), kRouters);
    EXPECT_EQ(Number("count(wr745n_up == 1)"), kRouters - 3);
    EXPECT_EQ(Number("count(up{job=\"wr745n\"} == 1)"), kRouters);  // every scrape answered
    std::set<std::pair<std::string, std::string>> failing;
    for (const Json& series : Query("wr745n_probe_outcome{outcome!=\"success\"} == 1"))
        failing.emplace(series.at("metric").at("instance").get<std::string>(),
                        series.at("metric").at("outcome").get<std::string>());
    const std::set<std::pair<std::string, std::string>> expected = {
        {RouterAddress(refuses), "credentials-refused"},
        {RouterAddress(other_model), "other-model"},
        {RouterAddress(hangs_up), "unreachable"},
    };
    EXPECT_EQ(failing, expected);
    EXPECT_EQ(prometheus->Stop(), 0) << prometheus->Log();
}

// 150 routers for four call slots, over TLS with basic authorization as
// Prometheus is told to scrape them: the exporter cannot probe them all in
// time, and still answers every scrape before Prometheus's timeout, those
// it could not probe as no-slot, with no verdict on the routers. Before,
// most scrapes ended in Prometheus's "context deadline exceeded".
TEST_F(ExporterTest, PrometheusGetsEveryAnswerInTimeFromASaturatedExporterOverTls) {
    constexpr int kMany = 150;
    StartRouters(std::vector<emulator::RouterState>(kMany), std::chrono::milliseconds(100));
    const std::string web = WriteWebConfig("prometheus", "scrape-pw");
    ASSERT_FALSE(web.empty());
    ASSERT_TRUE(
        StartExporter(WriteConfig("concurrency: 4\n", kDefaultLogin), {"--web.config.file", web}));
    const std::string targets_file = WriteTargets(files, kMany);
    const std::string secure =
        "    scheme: https\n"
        "    tls_config: {ca_file: '" +
        files.path() +
        "/server.crt'}\n"
        "    basic_auth: {username: prometheus, password_file: '" +
        files.Write("scrape.password", "scrape-pw\n") + "'}\n";
    const std::string listener = "127.0.0.1:" + std::to_string(port);
    const std::string config =
        "global:\n  scrape_interval: 2s\n  scrape_timeout: 1s\n"
        "scrape_configs:\n"
        "  - job_name: wr745n\n    metrics_path: /probe\n    params: {module: [basic]}\n" +
        secure + "    file_sd_configs: [{files: ['" + targets_file +
        "']}]\n"
        "    relabel_configs:\n"
        "      - {source_labels: [__address__], target_label: __param_target}\n"
        "      - {source_labels: [__param_target], target_label: instance}\n"
        "      - {target_label: __address__, replacement: '" +
        listener +
        "'}\n"
        "  - job_name: exporter\n" +
        secure + "    static_configs: [{targets: ['" + listener + "']}]\n";
    const auto prometheus = StartPrometheus(files, config);
    ASSERT_TRUE(prometheus) << files.path();

    const std::string scraped_twice = "count(count_over_time(up{job=\"wr745n\"}[1m]) >= 2)";
    const auto bound = Clock::now() + std::chrono::seconds(60);
    while (Number(scraped_twice) != kMany && Clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(Number(scraped_twice), kMany) << prometheus->Log();
    // Every scrape of every router answered in time, none of them late.
    EXPECT_EQ(Number("count(min_over_time(up{job=\"wr745n\"}[1m]) == 1)"), kMany)
        << prometheus->Log();
    EXPECT_EQ(Number("count(max_over_time(scrape_duration_seconds{job=\"wr745n\"}[1m]) < 1)"),
              kMany);
    // Saturated: some routers got no slot, and none of them was called down
    // (a probe starts only while half its time is left).
    EXPECT_GT(Number("count(max_over_time(wr745n_probe_outcome{outcome=\"no-slot\"}[1m]) == 1)"),
              0);
    EXPECT_EQ(Number("count(min_over_time(wr745n_up[1m]) == 0)"), -1);  // no such series
    EXPECT_GT(Number("max(wr745n_exporter_probes_total{outcome=\"no-slot\"})"), 0);
    EXPECT_EQ(Number("up{job=\"exporter\"}"), 1);
    EXPECT_EQ(prometheus->Stop(), 0) << prometheus->Log();
}

}  // namespace
}  // namespace wr745n::exporter_testing
