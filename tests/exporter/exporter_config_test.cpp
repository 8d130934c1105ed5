// The configuration as the operator writes it: defaults that keep the
// exporter on loopback, and refusals that name the line and say what to do.
#include <gmock/gmock.h>

#include "exporter_config.h"

namespace wr745n::exporter {
namespace {

using ::testing::HasSubstr;

TEST(ExporterConfig, EmptyFileGivesLoopbackAndTheBuiltInModules) {
    const ExporterConfig config = ParseConfig("", "empty.yml");
    EXPECT_EQ(config.listen.host, "127.0.0.1");
    EXPECT_EQ(config.listen.port, 9745);
    ASSERT_EQ(config.modules.size(), 2u);
    EXPECT_EQ(config.modules[0].name, "basic");
    EXPECT_EQ(config.modules[0].metrics, MetricSet::Basic);
    EXPECT_EQ(config.modules[1].name, "full");
    EXPECT_EQ(config.modules[1].metrics, MetricSet::Full);
    EXPECT_TRUE(config.targets.empty());
    EXPECT_TRUE(config.ranges.empty());
    EXPECT_FALSE(config.default_credentials.has_value());
}

TEST(ExporterConfig, ReadsEverySetting) {
    const ExporterConfig config = ParseConfig(R"(
listen: "[::1]:19745"
concurrency: 64
timeout_seconds: 7.5
timeout_margin_seconds: 0
modules:
  named: {metrics: full, network_name_label: true}
  small: {metrics: basic}
credentials:
  default: {user: admin, password_file: /etc/a}
  ranges:
    10.20.0.0/16: {user: branch, password_file: /etc/b}
  targets:
    Shop-17.Example: {user: shop, password_file: /etc/c}
)",
                                              "full.yml");
    EXPECT_EQ(config.listen.host, "::1");
    EXPECT_EQ(config.listen.port, 19745);
    EXPECT_EQ(config.concurrency, 64);
    EXPECT_DOUBLE_EQ(config.timeout_seconds, 7.5);
    EXPECT_DOUBLE_EQ(config.timeout_margin_seconds, 0);
    ASSERT_EQ(config.modules.size(), 2u);
    EXPECT_EQ(config.modules[0].name, "named");
    EXPECT_TRUE(config.modules[0].network_name_label);
    EXPECT_EQ(config.modules[1].metrics, MetricSet::Basic);
    ASSERT_TRUE(config.default_credentials.has_value());
    EXPECT_EQ(config.default_credentials->password_file, "/etc/a");
    ASSERT_EQ(config.ranges.size(), 1u);
    EXPECT_EQ(config.ranges[0].first.Text(), "10.20.0.0/16");
    EXPECT_EQ(config.ranges[0].second.user, "branch");
    ASSERT_EQ(config.targets.size(), 1u);
    EXPECT_EQ(config.targets[0].first, "shop-17.example");
    EXPECT_EQ(config.targets[0].second.line, 14);
}

TEST(ExporterConfig, TheExampleIsValid) {
    const ExporterConfig config = LoadConfig(WR745N_EXAMPLE_CONFIG);
    EXPECT_EQ(config.listen.host, "127.0.0.1");
    EXPECT_EQ(config.modules.size(), 3u);
    EXPECT_TRUE(config.default_credentials.has_value());
    EXPECT_EQ(config.ranges.size(), 1u);
    EXPECT_EQ(config.targets.size(), 1u);
}

TEST(ExporterConfig, RefusesWhatItCannotUseNamingTheLine) {
    struct Case {
        const char* yaml;
        const char* message;
    };
    const Case cases[] = {
        {"credentials:\n  default: {user: admin, password: secret}\n",
         "t.yml:2: credentials default: a password never stands in the configuration"},
        {"listen: 0.0.0.0\n", "t.yml:1: listen: \"0.0.0.0\" is no HOST:PORT"},
        {"listen: \"::1:9745\"\n", "put an IPv6 address in brackets"},
        {"listen: 127.0.0.1:65536\n", "no port from 0 to 65535"},
        {"concurrency: 0\n", "t.yml:1: concurrency must be a whole number from 1 to 1024"},
        {"concurrency: many\n", "concurrency must be a whole number"},
        {"timeout_seconds: 0\n", "timeout_seconds must be a number of seconds above 0"},
        {"timeout_margin_seconds: -1\n",
         "timeout_margin_seconds must be a number of seconds, 0 or more"},
        {"\nlisten_address: 127.0.0.1:1\n", "t.yml:2: unknown key \"listen_address\""},
        {"concurrency: 4\nconcurrency: 5\n", "\"concurrency\" stands twice"},
        {"modules: {}\n", "modules must map at least one module name"},
        {"modules:\n  all: {metrics: everything}\n",
         "t.yml:2: module all: metrics must be basic or full"},
        {"modules:\n  x: {metrics: basic, network_name_label: true}\n",
         "network_name_label needs metrics: full"},
        {"modules:\n  a b: {metrics: basic}\n", "may hold only letters, digits"},
        {"credentials:\n  targets:\n    127.1: {user: a, password_file: /p}\n",
         "t.yml:3: target \"127.1\" is no router address"},
        {"credentials:\n  targets:\n    a.example: {user: a, password_file: /p}\n"
         "    A.example: {user: b, password_file: /q}\n",
         "t.yml:4: target a.example stands twice"},
        {"credentials:\n  ranges:\n    10.1.2.3/16: {user: a, password_file: /p}\n",
         "\"10.1.2.3/16\" has bits set behind its prefix; the range is 10.1.0.0/16"},
        {"credentials:\n  ranges:\n    10.1.0.0/33: {user: a, password_file: /p}\n",
         "is no IPv4 range"},
        {"credentials:\n  default: {user: admin}\n",
         "t.yml:2: credentials default needs both user and password_file"},
        {"credentials:\n  default: [admin]\n", "credentials default must be a mapping"},
        {"listen: [unclosed\n", "t.yml:2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        try {
            ParseConfig(c.yaml, "t.yml");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace wr745n::exporter
