// Debian's Prometheus scrapes 50 emulated routers through the exporter with
// the usual multi-target relabelling and file-based discovery; the result is
// read back through its query API. Nothing is mocked.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "exporter_test.h"

namespace wr745n::exporter_testing {
namespace {

using Json = nlohmann::json;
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
    if (!result || result->status != 200) return {};
    const Json document = Json::parse(result->body, nullptr, false);
    if (document.is_discarded() || document.value("status", "") != "success") return {};
    return document["data"]["result"].get<std::vector<Json>>();
}

// The value of a query that gives one number, e.g. count(...); -1 when it
// gives none.
double Number(const std::string& promql) {
    const std::vector<Json> result = Query(promql);
    if (result.size() != 1) return -1;
    return std::stod(result[0]["value"].at(1).get<std::string>());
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

    std::string targets = "[{\"targets\": [";
    for (int i = 0; i < kRouters; ++i) targets += (i > 0 ? ", \"" : "\"") + RouterAddress(i) + "\"";
    const std::string targets_file = files.Write("routers.json", targets + "]}]\n");
    const std::string config = files.Write("prometheus.yml", PrometheusConfig(port, targets_file));
    ChildProcess prometheus({WR745N_PROMETHEUS_PATH, "--config.file=" + config,
                             "--storage.tsdb.path=" + files.path() + "/tsdb",
                             "--web.listen-address=127.0.0.1:" + std::to_string(kPrometheusPort)},
                            files.path() + "/prometheus.log");
    ASSERT_TRUE(
        prometheus.WaitForLine("Server is ready to receive web requests", std::chrono::seconds(30)))
        << prometheus.Log();

    // Two scrapes of every router.
    const auto bound = Clock::now() + std::chrono::seconds(60);
    while (Number("count(count_over_time(wr745n_up[1m]) >= 2)") != kRouters && Clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(Number("count(count_over_time(wr745n_up[1m]) >= 2)"), kRouters) << prometheus.Log();

    EXPECT_EQ(Number("count(wr745n_up)"), kRouters);
    EXPECT_EQ(Number("count(wr745n_up == 1)"), kRouters - 3);
    EXPECT_EQ(Number("count(up{job=\"wr745n\"} == 1)"), kRouters);  // every scrape answered
    std::set<std::pair<std::string, std::string>> failing;
    for (const Json& series : Query("wr745n_probe_outcome{outcome!=\"success\"} == 1"))
        failing.emplace(series["metric"]["instance"], series["metric"]["outcome"]);
    const std::set<std::pair<std::string, std::string>> expected = {
        {RouterAddress(refuses), "credentials-refused"},
        {RouterAddress(other_model), "other-model"},
        {RouterAddress(hangs_up), "unreachable"},
    };
    EXPECT_EQ(failing, expected);
    EXPECT_EQ(prometheus.Stop(), 0) << prometheus.Log();
}

}  // namespace
}  // namespace wr745n::exporter_testing
