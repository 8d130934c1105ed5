/*
 * Pins the fixed numbers, names and labels of the vocabulary's enumerations, and checks that the
 * lookups in the other direction lead back to the same value. Numbers and texts outside the
 * vocabulary must give std::nullopt rather than some default.
 */
#include <gtest/gtest.h>

#include "common/vocabulary.h"

namespace wr745n {
namespace {

TEST(Vocabulary, ConnectionTypesHaveBothNumberingsAndAName) {
    struct Case {
        ConnectionType type;
        int dial_mode;  // SetRouteDialMode
        int reported;   // the status page, GetRouteDialMode
        const char* name;
    };
    // The two numberings swap static and dynamic and agree only on pppoe. Number 0 is Static as a
    // dial mode but Dynamic when reported, so using one lookup in place of the other would go
    // unnoticed with pppoe alone.
    const Case cases[] = {
        {ConnectionType::Static, 0, 1, "static"},
        {ConnectionType::Dynamic, 1, 0, "dynamic"},
        {ConnectionType::Pppoe, 2, 2, "pppoe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialModeOf(c.type), c.dial_mode) << c.name;
        EXPECT_EQ(ReportedNumberOf(c.type), c.reported) << c.name;
        EXPECT_EQ(NameOf(c.type), c.name);
        EXPECT_EQ(ConnectionTypeOfDialMode(c.dial_mode), c.type) << c.name;
        EXPECT_EQ(ConnectionTypeReportedAs(c.reported), c.type) << c.name;
        EXPECT_EQ(ConnectionTypeNamed(c.name), c.type) << c.name;
    }
    // The nearest numbers outside the valid range 0 to 2, one on each side.
    for (const int number : {-1, 3}) {
        EXPECT_EQ(ConnectionTypeOfDialMode(number), std::nullopt) << number;
        EXPECT_EQ(ConnectionTypeReportedAs(number), std::nullopt) << number;
    }
    // Names are matched with their letter case: "pppoe" is known, "PPPoE" is not.
    EXPECT_EQ(ConnectionTypeNamed("PPPoE"), std::nullopt);
}

TEST(Vocabulary, SecurityModesAndConnectionKinds) {
    const std::pair<SecurityMode, const char*> modes[] = {
        {SecurityMode::None, "none"}, {SecurityMode::Wep, "wep"},   {SecurityMode::Psk1, "psk1"},
        {SecurityMode::Psk2, "psk2"}, {SecurityMode::Psk3, "psk3"},
    };
    // The array index is the expected number, so the order of modes matters and a new mode needs
    // both its row and a higher loop bound.
    for (int number = 0; number < 5; ++number) {
        const auto [mode, name] = modes[number];
        EXPECT_EQ(NumberOf(mode), number);
        EXPECT_EQ(SecurityModeNumbered(number), mode);
        EXPECT_EQ(NameOf(mode), name);
        EXPECT_EQ(SecurityModeNamed(name), mode);
    }
    // 5 is the first number past Psk3, which is 4.
    EXPECT_EQ(SecurityModeNumbered(5), std::nullopt);
    EXPECT_EQ(SecurityModeNumbered(-1), std::nullopt);

    // Escapes spell out the expected bytes, so the test does not depend on the encoding this
    // source is saved in.
    EXPECT_EQ(LabelOf(ConnectionKind::Wireless), "\xCE\xDE\xCF\xDF");
    EXPECT_EQ(LabelOf(ConnectionKind::Unknown), "\xCE\xB4\xD6\xAA");
    EXPECT_EQ(ConnectionKindLabelled("\xCE\xDE\xCF\xDF"), ConnectionKind::Wireless);
    EXPECT_EQ(ConnectionKindLabelled("\xCE\xB4\xD6\xAA"), ConnectionKind::Unknown);
    // A label and a name are separate vocabularies: "wireless" is what NameOf returns, not a
    // label.
    EXPECT_EQ(ConnectionKindLabelled("wireless"), std::nullopt);
    EXPECT_EQ(NameOf(ConnectionKind::Wireless), "wireless");
    EXPECT_EQ(NameOf(ConnectionKind::Unknown), "unknown");
}

}  // namespace
}  // namespace wr745n
