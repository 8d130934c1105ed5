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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            ParseBackup(c.text, "office.json");
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_THAT(error.text, HasSubstr("backup file office.json: "));
            EXPECT_THAT(error.text, HasSubstr(c.says));
        }
    }
    // 63 levels inside the document's own object are still taken.
    const std::string deepest = std::string(63, '[') + std::string(63, ']');
    EXPECT_NO_THROW(ParseBackup(
        Edited(document, "\"note\":", "\"extra\":" + deepest + ",\"note\":"), "office.json"));
}

}  // namespace
}  // namespace wr745n::ctl
