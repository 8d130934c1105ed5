// Which login a target gets, and how password files are read: the target's
// own entry, the narrowest range, the default, or none at all.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "host/bounded_line.h"
#include "scratch_directory.h"
#include "target_credentials.h"

namespace wr745n::exporter {
namespace {

using exporter_testing::ScratchDirectory;
using ::testing::HasSubstr;
using ::testing::Not;

struct Tables {
    ScratchDirectory files;
    std::vector<std::string> warnings;

    CredentialTable Make(const std::string& credentials_yaml) {
        const ExporterConfig config = ParseConfig(credentials_yaml, "c.yml");
        return CredentialTable::FromConfig(config,
                                           [this](const std::string& w) { warnings.push_back(w); });
    }
};

TEST(TargetCredentials, OwnEntryThenNarrowestRangeThenDefault) {
    Tables t;
    const std::string own = t.files.Write("own", "own-pw\n");
    const std::string wide = t.files.Write("wide", "wide-pw\r\nnot this\n");
    const std::string narrow = t.files.Write("narrow", "narrow-pw");
    const std::string fallback = t.files.Write("default", "default-pw\n");
    const CredentialTable table = t.Make(
        "credentials:\n"
        "  targets:\n"
        "    10.1.2.3: {user: own, password_file: " +
        own +
        "}\n"
        "    Router.Example: {user: named, password_file: " +
        own +
        "}\n"
        "  ranges:\n"
        "    10.0.0.0/8: {user: wide, password_file: " +
        wide +
        "}\n"
        "    10.1.2.0/24: {user: narrow, password_file: " +
        narrow +
        "}\n"
        "  default: {user: fallback, password_file: " +
        fallback + "}\n");
    struct Case {
        const char* target;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"10.1.2.3", "own", "own-pw"},
        {"router.example", "named", "own-pw"},
        {"ROUTER.example", "named", "own-pw"},
        {"10.1.2.4", "narrow", "narrow-pw"},
        {"10.9.9.9", "wide", "wide-pw"},
        {"11.0.0.1", "fallback", "default-pw"},
        {"other.example", "fallback", "default-pw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        host::RouterLogin login;
        ASSERT_TRUE(table.Find(c.target, &login));
        EXPECT_EQ(login.address, c.target);
        EXPECT_EQ(login.user, c.user);
        EXPECT_EQ(login.password, c.password);
    }
    EXPECT_TRUE(t.warnings.empty());
}

TEST(TargetCredentials, WithoutDefaultOnlyConfiguredTargetsAreCovered) {
    Tables t;
    const std::string file = t.files.Write("pw", "pw\n");
    const CredentialTable table =
        t.Make("credentials:\n  targets:\n    10.0.0.1: {user: a, password_file: " + file +
               "}\n  ranges:\n    192.168.0.0/16: {user: b, password_file: " + file + "}\n");
    host::RouterLogin login;
    for (const char* target : {"10.0.0.2", "192.169.0.1", "router.example", "10.0.0.1.example"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(table.Find(target, &login));
    }
    EXPECT_TRUE(table.Find("192.168.200.1", &login));
    EXPECT_FALSE(CredentialTable::FromConfig(ParseConfig("", "e.yml"), [](const std::string&) {
                 }).Find("127.0.0.1", &login));
}

TEST(TargetCredentials, PasswordFilesKeepTheToolsLimitAndNeverShowTheirContent) {
    Tables t;
    const std::string too_long =
        t.files.Write("long", std::string(host::kMaxInputLine + 1, 's') + "\n");
    const std::string missing = t.files.path() + "/missing";
    for (const std::string& file : {too_long, missing}) {
        SCOPED_TRACE(file);
        try {
            t.Make("\ncredentials:\n  default: {user: a, password_file: " + file + "}\n");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), HasSubstr("c.yml:3: "));
            EXPECT_THAT(error.what(), HasSubstr(file));
            EXPECT_THAT(error.what(), Not(HasSubstr("sss")));
        }
    }
    const std::string longest =
        t.files.Write("longest", std::string(host::kMaxInputLine, 's') + "\n");
    const std::string shared = t.files.Write("shared", "pw\n", 0640);
    const CredentialTable table =
        t.Make("credentials:\n  targets:\n    a.example: {user: a, password_file: " + longest +
               "}\n    b.example: {user: b, password_file: " + shared +
               "}\n  default: {user: c, password_file: " + shared + "}\n");
    host::RouterLogin login;
    ASSERT_TRUE(table.Find("a.example", &login));
    EXPECT_EQ(login.password.size(), host::kMaxInputLine);
    // Read once, warned about once, although two entries name it.
    EXPECT_THAT(t.warnings, ::testing::ElementsAre(
                                shared + " may be read by other users (chmod 600 " + shared + ")"));
}

}  // namespace
}  // namespace wr745n::exporter
