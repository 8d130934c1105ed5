// The configuration as the operator writes it: defaults that keep the
// exporter on loopback, and refusals that name the line and say what to do.
#include <gmock/gmock.h>

#include "exporter_config.h"

namespace wr745n::exporter {
namespace {

using ::testing::HasSubstr;

// An empty text is a valid configuration, not an error. The second argument is the file name that
// messages carry; nothing is read from disk.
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

// Values differ from the defaults where it matters: concurrency is 64 here and 32 when unset, so a
// key that was read but not stored would show.
TEST(ExporterConfig, ReadsEverySetting) {
    const ExporterConfig config = ParseConfig(R"(
listen: "[::1]:19745"
concurrency: 64
timeout_seconds: 7.5
timeout_margin_seconds: 0
modules:
  named: {metrics: full, network_name_label: true}
  small: {metrics: basic, version_labels: false}
credentials:
  default: {user: admin, password_file: /etc/a, allow_any_target: true}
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
    // Zero is allowed for the margin, while the timeout itself must be above zero.
    EXPECT_DOUBLE_EQ(config.timeout_margin_seconds, 0);
    ASSERT_EQ(config.modules.size(), 2u);
    EXPECT_EQ(config.modules[0].name, "named");
    EXPECT_TRUE(config.modules[0].network_name_label);
    EXPECT_EQ(config.modules[1].metrics, MetricSet::Basic);
    // The first module does not mention version_labels, so this checks the default, true; the
    // second one switches it off.
    EXPECT_TRUE(config.modules[0].version_labels);
    EXPECT_FALSE(config.modules[1].version_labels);
    ASSERT_TRUE(config.default_credentials.has_value());
    EXPECT_EQ(config.default_credentials->entry.password_file, "/etc/a");
    ASSERT_EQ(config.ranges.size(), 1u);
    EXPECT_EQ(config.ranges[0].first.Text(), "10.20.0.0/16");
    EXPECT_EQ(config.ranges[0].second.user, "branch");
    ASSERT_EQ(config.targets.size(), 1u);
    // Host names are stored in lower case, which is what lets two spellings of one name be
    // recognised as duplicates.
    EXPECT_EQ(config.targets[0].first, "shop-17.example");
    EXPECT_EQ(config.targets[0].second.line, 14);
}

// The counts mirror the example file: a module, range or target added there has to be added here.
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
        // A part of the expected message. It starts with file and line where the position is
        // checked, and holds only the telling words elsewhere.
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
        {"credentials:\n  targets:\n    127.0.1.1: {user: a, password_file: /p}\n"
         "    127.0.1.1.: {user: b, password_file: /q}\n",
         "t.yml:4: target 127.0.1.1 stands twice"},
        {"credentials:\n  targets:\n    a.example.: {user: a, password_file: /p}\n"
         "    A.EXAMPLE: {user: b, password_file: /q}\n",
         "t.yml:4: target a.example stands twice"},
        {"modules:\n  m: {metrics: full, version_labels: maybe}\n",
         "version_labels must be true or false"},
        {"credentials:\n  ranges:\n    10.1.2.3/16: {user: a, password_file: /p}\n",
         "\"10.1.2.3/16\" has bits set behind its prefix; the range is 10.1.0.0/16"},
        {"credentials:\n  ranges:\n    10.1.0.0/33: {user: a, password_file: /p}\n",
         "is no IPv4 range"},
        {"credentials:\n  ranges:\n    10.1.0.0/-16: {user: a, password_file: /p}\n",
         "\"10.1.0.0/-16\" is no IPv4 range"},
        {"credentials:\n  ranges:\n    10.1.-0.0/16: {user: a, password_file: /p}\n",
         "is no IPv4 range"},
        {"credentials:\n  default: {user: admin}\n",
         "t.yml:2: credentials default needs both user and password_file"},
        {"credentials:\n  default: [admin]\n", "credentials default must be a mapping"},
        {"listen: [unclosed\n", "t.yml:2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        try {
            // ParseConfig throws on a bad configuration, whereas ReadConfig, used further down,
            // returns the problems as a list.
            ParseConfig(c.yaml, "t.yml");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

// The default login goes to whatever address a client names, so it must
// say where that may be.
TEST(ExporterConfig, TheDefaultLoginSaysWhereItsPasswordMayGo) {
    struct Case {
        const char* default_entry;
        const char* problem;  // nullptr: accepted
    };
    const Case cases[] = {
        {"{user: a, password_file: /p}",
         "t.yml:2: credentials default must say where its password may be sent"},
        {"{user: a, password_file: /p, allow_any_target: false}", "must say where"},
        {"{user: a, password_file: /p, allowed_targets: []}", "allowed_targets must list"},
        {"{user: a, password_file: /p, allowed_targets: [10.0.0.1]}", "is no IPv4 range"},
        {"{user: a, password_file: /p, allowed_targets: 10.0.0.0/8}", "allowed_targets must list"},
        {"{user: a, password_file: /p, allowed_targets: [10.0.0.0/8], allow_any_target: true}",
         "exclude each other"},
        {"{user: a, password_file: /p, allowed_targets: [10.0.0.0/8, 192.168.1.0/24]}", nullptr},
        {"{user: a, password_file: /p, allow_any_target: true}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.default_entry);
        const ConfigRead read =
            ReadConfig(std::string("credentials:\n  default: ") + c.default_entry + "\n", "t.yml");
        if (c.problem == nullptr) {
            EXPECT_THAT(read.problems, ::testing::IsEmpty());
            ASSERT_TRUE(read.config.default_credentials.has_value());
        } else {
            // Exactly one: a mistake must not bring further messages behind it. The assertion also
            // guards the index on the next line.
            ASSERT_EQ(read.problems.size(), 1u);
            EXPECT_THAT(read.problems[0], HasSubstr(c.problem));
        }
    }
}

TEST(ExporterConfig, OneReadingReportsEveryProblemWithItsLine) {
    const ConfigRead read = ReadConfig(R"(concurrency: 0
timeout_seconds: soon
listen_address: 127.0.0.1:1
modules:
  ok: {metrics: basic}
  bad: {metrics: most}
credentials:
  targets:
    127.1: {user: a, password_file: /p}
    10.0.0.1: {user: a, password: inline}
)",
                                       "t.yml");
    EXPECT_THAT(
        read.problems,
        ::testing::ElementsAre(HasSubstr("t.yml:3: unknown key \"listen_address\""),
                               HasSubstr("t.yml:1: concurrency must be a whole number"),
                               HasSubstr("t.yml:2: timeout_seconds must be a number of seconds"),
                               HasSubstr("t.yml:6: module bad: metrics must be basic or full"),
                               HasSubstr("t.yml:9: target \"127.1\" is no router address"),
                               HasSubstr("t.yml:10: target 10.0.0.1: a password never stands")));
    // What could be read stands.
    ASSERT_EQ(read.config.modules.size(), 1u);
    // The bad module is left out while its neighbour stays, and the refused concurrency of 0
    // leaves the default of 32 in place.
    EXPECT_EQ(read.config.modules[0].name, "ok");
    EXPECT_EQ(read.config.concurrency, 32);
}

TEST(ExporterConfig, RelativePasswordFilesAreTakenFromTheConfigurationsFolder) {
    const std::string credentials =
        "credentials:\n  targets:\n    a.example: {user: a, password_file: a.pw}\n"
        "    b.example: {user: b, password_file: /abs/b.pw}\n"
        "    c.example: {user: c, password_file: ../c.pw}\n";
    // The folder is taken from the path as given, and no such file has to exist. An absolute
    // password path is kept, and "../c.pw" is joined on without being shortened.
    const ExporterConfig config = ParseConfig(credentials, "/etc/wr745n-exporter/config.yml");
    ASSERT_EQ(config.targets.size(), 3u);
    EXPECT_EQ(config.targets[0].second.password_file, "/etc/wr745n-exporter/a.pw");
    EXPECT_EQ(config.targets[1].second.password_file, "/abs/b.pw");
    EXPECT_EQ(config.targets[2].second.password_file, "/etc/wr745n-exporter/../c.pw");
    // A configuration path without a folder leaves the name as it is, relative to the working
    // directory.
    EXPECT_EQ(ParseConfig(credentials, "config.yml").targets[0].second.password_file, "a.pw");
}

}  // namespace
}  // namespace wr745n::exporter
