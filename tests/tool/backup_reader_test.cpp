// The backup reader takes any valid JSON of a backup document, and refuses
// what it cannot use, naming the file and the member.
#include <gmock/gmock.h>

#include <string>

#include "backup/backup_document.h"
#include "core/usage_error.h"

namespace wr745n::ctl {
namespace {

using ::testing::HasSubstr;

RouterSettings Office() {
    RouterSettings s;
    s.model = "TL-WR745N";
    s.enabled = true;
    s.name = "Office";
    s.channel = 6;
    s.security = 4;
    s.key = "correct-horse";
    s.wan_type = 2;
    s.ip = "100.64.10.2";
    s.account = "user@isp";
    s.password = "isp-secret";
    return s;
}

// The document with `from` replaced by `to` (once).
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(BackupReader, TakesAnyValidJsonOfTheDocument) {
    const std::string document = BackupJson("192.0.2.1", Office(), "2024-05-01T12:00:00Z");
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"as written", document},
        {"byte-order mark", "\xEF\xBB\xBF" + document},
        {"exponent", Edited(document, "\"channel\":6", "\"channel\":6e0")},
        {"fraction and exponent", Edited(document, "\"channel\":6", "\"channel\":0.6E+1")},
        {"version with a fraction", Edited(document, "\"version\":1", "\"version\":1.0")},
        {"white space", Edited(document, "\"wireless\":{", "\r\n  \"wireless\" :\t{ ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const RouterSettings read = ParseBackup(c.text, "office.json");
            EXPECT_EQ(read.channel, 6);
            EXPECT_EQ(read.name, "Office");
            EXPECT_EQ(read.security, 4);
            EXPECT_EQ(read.wan_type, 2);
            EXPECT_EQ(read.password, "isp-secret");
        } catch (const UsageError& error) {
            ADD_FAILURE() << error.text;
        }
    }
}

TEST(BackupReader, RefusesWhatItCannotUseNamingTheMember) {
    const std::string document = BackupJson("192.0.2.1", Office(), "2024-05-01T12:00:00Z");
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {Edited(document, "\"channel\":6", "\"channel\":6.5"),
         "member \"wireless.channel\": expected a whole number from 0 to 255"},
        {Edited(document, "\"channel\":6", "\"channel\":\"6\""),
         "member \"wireless.channel\": expected a whole number"},
        {Edited(document, "\"channel\":6", "\"channel\":1e400"), "not JSON"},
        {Edited(document, "\"enabled\":true", "\"enabled\":1"),
         "member \"wireless.enabled\": expected true or false"},
        {Edited(document, "\"security\":\"psk3\"", "\"security\":\"psk9\""),
         "member \"wireless.security\": expected none, wep, psk1, psk2 or psk3 or unknown"},
        // The library would take these, the later value winning.
        {Edited(document, "\"channel\":6", "\"channel\":6,\"channel\":11"),
         "the member \"channel\" is named twice in one object"},
        {Edited(document, "\"note\":", "\"extra\":" + deep + ",\"note\":"),
         "nested deeper than 64 levels"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + document, "not JSON"},
        {document + "{}", "not JSON"},
        // A NUL would cut the text at the router, ESC and the like reach
        // its pages: no text member holds a control character.
        {Edited(document, "\"name\":\"Office\"", "\"name\":\"Off\\u001b[2Jice\""),
         "member \"wireless.name\": holds the control character U+001B"},
        {Edited(document, "\"key\":\"correct-horse\"", "\"key\":\"correct\\u0000horse\""),
         "member \"wireless.key\": holds the control character U+0000"},
        {Edited(document, "\"pppoe_password\":\"isp-secret\"",
                "\"pppoe_password\":\"isp\\tsecret\""),
         "member \"wan.pppoe_password\": holds the control character U+0009"},
        {Edited(document, "\"pppoe_account\":\"user@isp\"", "\"pppoe_account\":\"user\\u007f\""),
         "member \"wan.pppoe_account\": holds the control character U+007F"},
        // The router's pages tell their fields apart by commas: these texts,
        // which they quote, would read back cut.
        {Edited(document, "\"name\":\"Office\"", "\"name\":\"Cafe, Bar\""),
         "member \"wireless.name\": holds a comma"},
        {Edited(document, "\"key\":\"correct-horse\"", "\"key\":\"correct,horse\""),
         "member \"wireless.key\": holds a comma"},
        {Edited(document, "\"pppoe_account\":\"user@isp\"", "\"pppoe_account\":\"user,isp\""),
         "member \"wan.pppoe_account\": holds a comma"},
        {Edited(document, "\"pppoe_password\":\"isp-secret\"", "\"pppoe_password\":\"isp,secret\""),
         "member \"wan.pppoe_password\": holds a comma"},
        // A pre-shared key the router and its clients would not take.
        {Edited(document, "\"key\":\"correct-horse\"", "\"key\":\"short\""),
         "member \"wireless.key\": the key breaks the rule: a WPA pre-shared key is 8 to 63"},
        {Edited(document, "\"key\":\"correct-horse\"", "\"key\":\"" + std::string(64, 'x') + "\""),
         "member \"wireless.key\": the key breaks the rule"},
        // Which router it was taken from.
        {Edited(document, "\"address\":\"192.0.2.1\",", ""), "member \"address\": missing"},
        {Edited(document, "\"hardware\":\"\"", "\"hardware\":7"),
         "member \"device.hardware\": expected a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            ParseBackup(c.text, "office.json");
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_THAT(error.text, HasSubstr("backup file office.json: "));
            EXPECT_THAT(error.text, HasSubstr(c.says));
            EXPECT_THAT(error.text, ::testing::Not(HasSubstr("correct")));
        }
    }
    // Spaces are text like any other; a key without security is not sent.
    RouterSettings open = Office();
    open.name = "  Cafe  Guest ";
    open.security = 0;
    open.key = "x";
    const RouterSettings read =
        ParseBackup(BackupJson("192.0.2.1", open, "2024-05-01T12:00:00Z"), "office.json");
    EXPECT_EQ(read.name, "  Cafe  Guest ");
    EXPECT_EQ(read.address, "192.0.2.1");
    EXPECT_EQ(read.model, "TL-WR745N");
    // 63 levels inside the document's own object are still taken.
    const std::string deepest = std::string(63, '[') + std::string(63, ']');
    EXPECT_NO_THROW(ParseBackup(
        Edited(document, "\"note\":", "\"extra\":" + deepest + ",\"note\":"), "office.json"));
}

}  // namespace
}  // namespace wr745n::ctl
