// What a probe's answer holds: label values a router cannot inflate or fill
// with control characters, and what is left out when nothing is known.
#include <gmock/gmock.h>

#include "label_text.h"
#include "log.h"
#include "probe_metrics.h"

namespace wr745n::exporter {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The limit counts bytes, not characters, and the marker is counted within it. Replacement comes
// before the cut matters: a one-byte control grows to three bytes, so a text can pass the limit
// only through its replacements.
TEST(LabelText, ControlsBecomeReplacementCharactersAndLongTextsAreCutWithAMarker) {
    const std::string fffd = "\xEF\xBF\xBD";
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string text;
        std::string label;
    };
    // At 128 bytes a text stays whole; at 129 it keeps 125 bytes, which with the three of the
    // marker makes 128 again. The text with a NUL inside is given its length, 11, because a plain
    // literal would end at the NUL.
    const Case cases[] = {
        {"3.13.2 Build 130415", "3.13.2 Build 130415"},
        {"\xE4\xB8\xAD\xE6\x96\x87 \"q\" \\", "\xE4\xB8\xAD\xE6\x96\x87 \"q\" \\"},
        {std::string("a\0b\x1b[31m\r\n\x7f", 11),
         "a" + fffd + "b" + fffd + "[31m" + fffd + fffd + fffd},
        {"x\xC2\x85y\xC2\x9B\xC2\xA0", "x" + fffd + "y" + fffd + "\xC2\xA0"},  // C1, then NBSP
        {std::string(128, 'v'), std::string(128, 'v')},
        {std::string(129, 'v'), std::string(125, 'v') + ellipsis},
        {std::string(1000055, 'v'), std::string(125, 'v') + ellipsis},
        // A three-byte character across the cut is left out whole.
        {std::string(124, 'v') + "\xE4\xB8\xAD" + "tail", std::string(124, 'v') + ellipsis},
        {std::string(200, '\x01'),
         [&] {
             // 41 replacements take 123 bytes and the marker brings them to 126; a 42nd would make
             // 129, one over the limit.
             std::string cut;
             for (int i = 0; i < 41; ++i) cut += fffd;
             return cut + ellipsis;
         }()},
    };
    for (const auto& c : cases) {
        // Only the first 40 bytes go into the trace, as one text is a million bytes long.
        SCOPED_TRACE(c.text.substr(0, 40));
        const std::string label = LabelText(c.text);
        EXPECT_EQ(label, c.label);
        EXPECT_LE(label.size(), kMaxLabelBytes);
    }
}

// A probe that never got a call slot has learned nothing about the router, so its answer must not
// claim that the router is down.
TEST(ProbeAnswer, WithoutASlotForTheDetectionUpIsLeftOutAndTheOutcomeIsNoSlot) {
    ProbeResult starved;
    starved.no_slot = true;
    starved.calls.push_back({"IsDevice", false, 1.5, "no call slot free before the deadline"});
    const ProbeModule basic{"basic", MetricSet::Basic, false, true};
    const std::string answer = RenderProbe(starved, basic);
    EXPECT_THAT(answer, Not(HasSubstr("wr745n_up")));
    EXPECT_THAT(answer, HasSubstr("wr745n_probe_outcome{outcome=\"no-slot\"} 1"));
    // Outcomes that do not apply are still written, with the value 0, so a missing slot can be
    // told from a timeout in the same answer.
    EXPECT_THAT(answer, HasSubstr("wr745n_probe_outcome{outcome=\"timed-out\"} 0"));
    EXPECT_THAT(answer, HasSubstr("wr745n_probe_success 0"));

    // Detected, then starved of a slot: up stays what the detection found.
    ProbeResult later = starved;
    later.up = true;
    EXPECT_THAT(RenderProbe(later, basic), HasSubstr("wr745n_up 1"));
    EXPECT_EQ(OutcomeName(later), "no-slot");
    // A missing slot takes precedence over a recorded failure.
    later.failure = host::FailureKind::OperationFailed;
    EXPECT_EQ(OutcomeName(later), "no-slot");
    // The failure set above is still there, so this shows that a timeout takes precedence over it
    // as well.
    later.no_slot = false;
    later.timed_out = true;
    EXPECT_EQ(OutcomeName(later), "timed-out");
}

TEST(ProbeAnswer, AModuleMayLeaveOutTheVersionLabels) {
    ProbeResult result;
    result.up = true;
    result.firmware = "3.13";
    result.hardware = "v1";
    EXPECT_THAT(RenderProbe(result, {"m", MetricSet::Basic, false, true}),
                HasSubstr("wr745n_info{firmware=\"3.13\",hardware=\"v1\"} 1"));
    result.firmware.reset();
    result.hardware.reset();  // the prober does not ask for them then
    // With neither version known and the module's last setting off, the whole info sample goes,
    // rather than staying with empty labels.
    EXPECT_THAT(RenderProbe(result, {"m", MetricSet::Basic, false, false}),
                Not(HasSubstr("wr745n_info")));
}

TEST(ProbeAnswer, DebugListsTheCallsTheDiagnosisAndTheMetrics) {
    ProbeResult result;
    result.up = false;
    result.failure = host::FailureKind::CredentialsRefused;
    // The raw escape byte at the end must come out as the four visible characters \x1b, so that
    // printing the answer cannot control a terminal.
    result.diagnosis = "127.0.1.1 refused the login\x1b";
    result.calls.push_back({"IsDevice", false, 0.012, ""});
    const std::string text =
        RenderProbeDebug(result, {"full", MetricSet::Full, false, true}, "127.0.1.1", 9.5);
    // The time allowed is written with three decimals, so 9.5 becomes 9.500.
    EXPECT_THAT(text, HasSubstr("Probe of 127.0.1.1 with module full, 9.500 s allowed\n"));
    EXPECT_THAT(text, HasSubstr("IsDevice"));
    EXPECT_THAT(text, HasSubstr("failed"));
    EXPECT_THAT(text, HasSubstr("Diagnosis: 127.0.1.1 refused the login\\x1b\n"));
    EXPECT_THAT(text, HasSubstr("Outcome: credentials-refused"));
    EXPECT_THAT(text, HasSubstr("wr745n_up 0"));
}

// A space, an equals sign, a quote or an empty value calls for quotes; the plain address stays
// bare. The newline is written as \x0a, which keeps the record on one line and the level=error
// after it inside the value.
TEST(LogLine, ValuesAreQuotedWhereLogfmtNeedsItAndEscaped) {
    EXPECT_EQ(LogLine(LogLevel::Warn, "probe failed",
                      {{"target", "127.0.1.1"},
                       {"module", "a b"},
                       {"outcome", "x=\"y\""},
                       {"empty", ""},
                       {"hostile", "a\nlevel=error\x1b"}}),
              "level=warn msg=\"probe failed\" target=127.0.1.1 module=\"a b\" "
              "outcome=\"x=\\\"y\\\"\" empty=\"\" hostile=\"a\\x0alevel=error\\x1b\"");
    EXPECT_EQ(ParseLogLevel("warn"), LogLevel::Warn);
    // Only the exact level name is taken; a longer form gives no level instead of a guess.
    EXPECT_FALSE(ParseLogLevel("warning"));
}

}  // namespace
}  // namespace wr745n::exporter
