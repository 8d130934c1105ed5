// What /probe accepts before it sends anything: a query read one way only,
// one covered target, a known module, and a deadline from the scrape's own
// timeout.
#include <gmock/gmock.h>

#include "probe_request.h"
#include "scratch_directory.h"

namespace wr745n::exporter {
namespace {

using exporter_testing::ScratchDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks how a probe's query becomes a request, or a refusal that names its reason. A raw query
// string first goes through ParseProbeQuery, which decodes it into lists of values.
// ReadProbeRequest then holds such lists against the configuration and the credentials, and gives
// a module, a login and a deadline. The fixture's tests start at the second step with hand-made
// parameters, against one covered range and two modules; the parsing test needs no configuration
// and stands outside the fixture.
class ProbeRequestTest : public ::testing::Test {
protected:
    // The 8 s timeout and the 0.5 s margin are the numbers the deadline cases are worked out from.
    // The modules are named apart from their metric sets, so that `full` is a valid set and still
    // an unknown module.
    ProbeRequestTest()
        : config(ParseConfig(
              "timeout_seconds: 8\ntimeout_margin_seconds: 0.5\n"
              "modules:\n  first: {metrics: basic}\n  second: {metrics: full}\n"
              "credentials:\n  ranges:\n    127.0.1.0/24: {user: admin, password_file: " +
                  files.Write("pw", "pw\n") + "}\n",
              "probe.yml")),
          credentials(CredentialTable::FromConfig(config, [](const std::string&) {})) {}

    // Copies the refusal text out even when a request is returned, so a caller can print it in
    // either case.
    std::optional<ProbeRequest> Read(const ProbeParameters& parameters,
                                     std::string* refusal) const {
        ProbeRefusal why;
        auto request = ReadProbeRequest(parameters, config, credentials, &why);
        *refusal = why.text;
        return request;
    }

    // The order of these three members matters: C++ initializes them as declared, the
    // configuration text needs the password file that `files` writes, and the credentials are
    // built from the finished configuration.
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
        {{{}, {}, {}, {}}, "no target"},
        {{{"127.0.1.1", "127.0.1.2"}, {}, {}, {}}, "target= stands more than once"},
        {{{"127.0.1.1:80"}, {}, {}, {}}, "is no router address"},
        {{{"0x7f.0.1.1"}, {}, {}, {}}, "is no router address"},
        {{{"127.0.2.1"}, {}, {}, {}}, "target 127.0.2.1 is not covered by the configuration"},
        {{{"127.0.1.1"}, {"full"}, {}, {}}, "unknown module \"full\" (known: first, second)"},
        {{{"127.0.1.1"}, {"first", "second"}, {}, {}}, "module= stands more than once"},
        {{{"127.0.1.1"}, {}, {"ten"}, {}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"0"}, {}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"-3"}, {}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"inf"}, {}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"5s"}, {}}, "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {"1e-400"}, {}},
         "X-Prometheus-Scrape-Timeout-Seconds must be a number"},
        {{{"127.0.1.1"}, {}, {}, {"yes"}}, "debug= must be true or false"},
        {{{"127.0.1.1"}, {}, {}, {"true", "true"}}, "debug= must be true or false, once"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::string refusal;
        EXPECT_FALSE(Read(c.parameters, &refusal));
        EXPECT_THAT(refusal, HasSubstr(c.refusal));
        // The configuration was parsed under the name probe.yml; a client must not learn that name
        // from a refusal.
        EXPECT_THAT(refusal, Not(HasSubstr("probe.yml")));
    }
}

// A terminal that shows a refusal must not be steered by what a client sent.
TEST_F(ProbeRequestTest, RefusalsEscapeWhatTheyQuote) {
    struct Case {
        ProbeParameters parameters;
        const char* refusal;
    };
    // The explicit length 9 keeps the NUL and the "b" after it; without it the string would end at
    // the NUL. A backslash is doubled, so a quoted "\x9b" typed as text differs from the escaped
    // byte. The last case passes the address check, and its UTF-8 letter is still escaped byte by
    // byte.
    const Case cases[] = {
        {{{std::string("a\x1b]2;x\x07\0b", 9)}, {}, {}, {}},
         "target \"a\\x1b]2;x\\x07\\x00b\" is no router address"},
        {{{"127.0.1.1"}, {"a\\b\x9b"}, {}, {}}, "unknown module \"a\\\\b\\x9b\""},
        {{{"\xC3\xA9.example"}, {}, {}, {}}, "target \\xc3\\xa9.example is not covered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::string refusal;
        EXPECT_FALSE(Read(c.parameters, &refusal));
        EXPECT_THAT(refusal, HasSubstr(c.refusal));
        for (const char raw : {'\x1b', '\x07', '\0', '\x9b'})
            EXPECT_EQ(refusal.find(raw), std::string::npos) << int(raw);
    }
}

TEST_F(ProbeRequestTest, DeadlineFromTheScrapeTimeoutLessTheMarginElseTheConfiguration) {
    struct Case {
        std::optional<std::string> header;
        double seconds;
    };
    // With a header the expected deadline is the larger of the timeout less 0.5 and half the
    // timeout: 1.5 gives 1, but 0.8 gives 0.4 and not 0.3, and 0.2 gives 0.1 and not a negative
    // time. Without a header the configured 8 stands with no margin taken. Huge values are capped
    // before the margin comes off, even 1e400, which overflows a double.
    const Case cases[] = {
        {std::nullopt, 8},
        {"10", 9.5},
        {"1.5", 1},
        {"0.8", 0.4},
        {"0.2", 0.1},
        {"1e10", kMaxTimeoutSeconds - 0.5},
        {"1e400", kMaxTimeoutSeconds - 0.5},
        {"86400", kMaxTimeoutSeconds - 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.value_or("none"));
        std::string refusal;
        const auto request = Read({{"127.0.1.9"}, {}, c.header, {}}, &refusal);
        ASSERT_TRUE(request) << refusal;
        EXPECT_DOUBLE_EQ(request->seconds, c.seconds);
        EXPECT_EQ(request->module->name, "first");
        EXPECT_EQ(request->login.address, "127.0.1.9");
        EXPECT_EQ(request->login.password, "pw");
        EXPECT_FALSE(request->debug);
    }
    std::string refusal;
    const auto debug = Read({{"127.0.1.9"}, {"second"}, {}, {"true"}}, &refusal);
    ASSERT_TRUE(debug) << refusal;
    EXPECT_TRUE(debug->debug);
    EXPECT_EQ(debug->module->name, "second");
}

// One reading of a query: a reader that splits at the last '=' or at ';'
// would probe another router than this one.
TEST(ProbeQuery, EachParameterSplitsAtItsFirstEqualsSignAndHoldsNoRawSeparator) {
    struct Case {
        const char* query;
        std::vector<std::string> targets;  // empty with `refusal` set
        std::vector<std::string> modules;
        const char* refusal;
    };
    // Empty pieces between '&' are skipped and unknown names ignored. Repeats are kept in order,
    // since refusing them is left to ReadProbeRequest. The check for '=' and ';' looks at the
    // undecoded value, so %3D passes and becomes '=' where a raw one is refused. A bare "target"
    // counts as one empty value, and a broken escape is refused even in a parameter's name.
    const Case cases[] = {
        {"target=127.0.1.1&module=full", {"127.0.1.1"}, {"full"}, nullptr},
        {"module=full&&target=127.0.1.1&", {"127.0.1.1"}, {"full"}, nullptr},
        {"target=127%2E0.1.1&other=x&module=a+b", {"127.0.1.1"}, {"a b"}, nullptr},
        {"target=127.0.1.1&target=127.0.1.2", {"127.0.1.1", "127.0.1.2"}, {}, nullptr},
        {"target=10.0.0.1%3D127.0.1.9", {"10.0.0.1=127.0.1.9"}, {}, nullptr},
        {"target", {""}, {}, nullptr},
        {"target=10.0.0.1=127.0.1.9", {}, {}, "the value of target= holds a raw '=' or ';'"},
        {"target=127.0.1.1;target=127.0.1.9", {}, {}, "holds a raw '=' or ';'"},
        {"target=127.0.1.1&module=a;b", {}, {}, "the value of module= holds a raw"},
        {"target=127.0.1.%zz", {}, {}, "holds a '%' without two hex digits"},
        {"target=127.0.1.1%2", {}, {}, "holds a '%' without two hex digits"},
        {"tar%get=1", {}, {}, "holds a '%' without two hex digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ProbeRefusal refusal;
        const auto parameters = ParseProbeQuery(c.query, &refusal);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(parameters);
            EXPECT_EQ(refusal.reason, Refusal::BadQuery);
            EXPECT_THAT(refusal.text, HasSubstr(c.refusal));
            continue;
        }
        ASSERT_TRUE(parameters) << refusal.text;
        EXPECT_EQ(parameters->targets, c.targets);
        EXPECT_EQ(parameters->modules, c.modules);
    }
}

}  // namespace
}  // namespace wr745n::exporter
