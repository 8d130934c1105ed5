// The alerting rules and the dashboard that ship in examples/prometheus:
// every alert fires as promtool's rule tests say, every query of the
// dashboard parses, and every metric they name is one the exporter
// answers with.
#include <gmock/gmock.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "exporter_test.h"

namespace wr745n::exporter_testing {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

const std::string kExamples = WR745N_PROMETHEUS_EXAMPLES;

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The metric names a text of PromQL names.
std::set<std::string> MetricNames(const std::string& text) {
    std::set<std::string> names;
    const std::regex name("\\b(wr745n_[a-z_]+)\\b");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), name);
         at != std::sregex_iterator(); ++at)
        names.insert((*at)[1]);
    return names;
}

// Every query of the dashboard, Grafana's variables given values.
std::vector<std::string> DashboardQueries(const Json& dashboard) {
    std::vector<std::string> queries;
    for (const Json& panel : dashboard.at("panels")) {
        EXPECT_FALSE(panel.at("targets").empty()) << panel.at("title");
        for (const Json& target : panel.at("targets")) {
            std::string expr = target.at("expr");
            expr = std::regex_replace(expr, std::regex("\\$__rate_interval"), "1m");
            expr = std::regex_replace(expr, std::regex("\\$instance"), ".*");
            queries.push_back(expr);
        }
    }
    return queries;
}

TEST_F(ExporterTest, AlertRulesFireAsTheirTestsSay) {
    const Finished check =
        RunToEnd({WR745N_PROMTOOL_PATH, "check", "rules", kExamples + "/wr745n.rules.yml"}, "");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_THAT(check.output, HasSubstr("SUCCESS: 5 rules found"));
    const Finished test =
        RunToEnd({WR745N_PROMTOOL_PATH, "test", "rules", kExamples + "/wr745n.rules.test.yml"}, "");
    EXPECT_EQ(test.status, 0) << test.output;
    // Each alert has a test of its own.
    const std::string tests = ReadText(kExamples + "/wr745n.rules.test.yml");
    for (const char* alert : {"WR745NRouterDown", "WR745NCredentialsRefused", "WR745NOtherModel",
                              "WR745NWanLinkDown", "WR745NExporterSaturated"})
        EXPECT_THAT(tests, HasSubstr("alertname: " + std::string(alert)));
}

TEST_F(ExporterTest, TheDashboardLoadsAndItsQueriesParse) {
    const Json dashboard = Json::parse(ReadText(kExamples + "/wr745n-dashboard.json"));
    const std::vector<std::string> queries = DashboardQueries(dashboard);
    ASSERT_FALSE(queries.empty());
    // promtool parses an expression where it stands in a recording rule.
    std::string rules = "groups:\n  - name: dashboard\n    rules:\n";
    for (size_t i = 0; i < queries.size(); ++i) {
        rules += "      - record: dashboard_query_" + std::to_string(i) +
                 "\n        expr: " + Json(queries[i]).dump() + "\n";
    }
    const Finished check = RunToEnd(
        {WR745N_PROMTOOL_PATH, "check", "rules", files.Write("dashboard.rules.yml", rules)}, "");
    EXPECT_EQ(check.status, 0) << check.output << rules;
    std::string all;
    for (const auto& query : queries) all += query + "\n";
    for (const char* shown : {"wr745n_up", "wr745n_probe_outcome", "wr745n_probe_duration_seconds",
                              "wr745n_wan_link_up", "wr745n_wifi_channel", "wr745n_hosts"})
        EXPECT_THAT(MetricNames(all), ::testing::Contains(shown));
}

// A misspelt metric in a rule or a panel would simply never show anything.
TEST_F(ExporterTest, RulesAndDashboardNameOnlyMetricsTheExporterAnswersWith) {
    emulator::RouterState router;
    router.wan_link_up = false;
    StartRouters({router});
    ASSERT_TRUE(StartExporter(WriteConfig("", kDefaultLogin)));
    std::set<std::string> answered;
    for (const Answer& answer : {Probe(RouterAddress(0), "full"), Get("/metrics")}) {
        for (const std::string& name : MetricNames(answer.body)) answered.insert(name);
    }
    const std::string rules = ReadText(kExamples + "/wr745n.rules.yml");
    std::string queries;
    for (const auto& query :
         DashboardQueries(Json::parse(ReadText(kExamples + "/wr745n-dashboard.json"))))
        queries += query + "\n";
    for (const std::string& name : MetricNames(rules + queries)) {
        EXPECT_TRUE(answered.contains(name)) << name;
    }
}

}  // namespace
}  // namespace wr745n::exporter_testing
