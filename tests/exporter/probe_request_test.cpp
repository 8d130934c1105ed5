// What /probe accepts before it sends anything: one covered target, a known
// module, and a deadline from the scrape's own timeout.
#include <gmock/gmock.h>

#include "probe_request.h"
#include "scratch_directory.h"

namespace wr745n::exporter {
namespace {

using exporter_testing::ScratchDirectory;
using ::testing::HasSubstr;

class ProbeRequestTest : public ::testing::Test {
protected:
    ProbeRequestTest()
        : config(ParseConfig(
              "timeout_seconds: 8\ntimeout_margin_seconds: 0.5\n"
              "modules:\n  first: {metrics: basic}\n  second: {metrics: full}\n"
              "credentials:\n  ranges:\n    127.0.1.0/24: {user: admin, password_file: " +
                  files.Write("pw", "pw\n") + "}\n",
              "probe.yml")),
          credentials(CredentialTable::FromConfig(config, [](const std::string&) {})) {}

    std::optional<ProbeRequest> Read(const ProbeParameters& parameters,
                                     std::string* refusal) const {
        return ReadProbeRequest(parameters, config, credentials, refusal);
    }

    ScratchDirectory files;
    ExporterConfig config;
    CredentialTable credentials;
};

TEST_F(ProbeRequestTest, RefusesWithAReason) {
    struct Case {
        ProbeParameters parameters;
        const char* refusal;
    };
    const Case cases[] = {
        {{{}, {}, {}}, "no target"},
        {{{"127.0.1.1", "127.0.1.2"}, {}, {}}, "target= stands more than once"},
        {{{"127.0.1.1:80"}, {}, {}}, "is no router address"},
        {{{"0x7f.0.1.1"}, {}, {}}, "is no router address"},
        {{{"127.0.2.1"}, {}, {}}, "target 127.0.2.1 is not covered by probe.yml"},
        {{{"127.0.1.1"}, {"full"}, {}}, "unknown module \"full\" (known: first, second)"},
        {{{"127.0.1.1"}, {"first", "second"}, {}}, "module= stands more than once"},
        {{{"127.0.1.1"}, {}, {"ten"}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"0"}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"-3"}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"inf"}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"5s"}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::string refusal;
        EXPECT_FALSE(Read(c.parameters, &refusal));
        EXPECT_THAT(refusal, HasSubstr(c.refusal));
    }
}

TEST_F(ProbeRequestTest, DeadlineFromTheScrapeTimeoutLessTheMarginElseTheConfiguration) {
    struct Case {
        std::optional<std::string> header;
        double seconds;
    };
    const Case cases[] = {
        {std::nullopt, 8}, {"10", 9.5}, {"1.5", 1}, {"0.8", 0.4}, {"0.2", 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.value_or("none"));
        std::string refusal;
        const auto request = Read({{"127.0.1.9"}, {}, c.header}, &refusal);
        ASSERT_TRUE(request) << refusal;
        EXPECT_DOUBLE_EQ(request->seconds, c.seconds);
        EXPECT_EQ(request->module->name, "first");
        EXPECT_EQ(request->login.address, "127.0.1.9");
        EXPECT_EQ(request->login.password, "pw");
    }
}

}  // namespace
}  // namespace wr745n::exporter
