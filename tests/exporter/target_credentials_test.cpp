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

// What a test needs to build a table: a directory for its password files, and the warnings that
// building gave. The object must live until Make has read the files, as the directory goes with
// it.
struct Tables {
    ScratchDirectory files;
    std::vector<std::string> warnings;

    // Parses the text under the name c.yml and then builds the table from it, so messages begin
    // with c.yml and a line of this text. A ConfigError from either step passes on to the caller,
    // as nothing is caught here.
    CredentialTable Make(const std::string& credentials_yaml) {
        const ExporterConfig config = ParseConfig(credentials_yaml, "c.yml");
        return CredentialTable::FromConfig(config,
                                           [this](const std::string& w) { warnings.push_back(w); });
    }
};

TEST(TargetCredentials, OwnEntryThenNarrowestRangeThenDefault) {
    Tables t;
    const std::string own = t.files.Write("own", "own-pw\n");
    // Only the first line is the password, and its line end, here CR LF, is no part of it. The
    // next file has no line end at all, which must do as well.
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
        "  default: {user: fallback, allow_any_target: true, password_file: " +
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
    // A host name that only looks like an address of the range is none.
    for (const char* target : {"10.0.0.2", "192.169.0.1", "router.example", "10.0.0.1.example",
                               "192.168.0.-1", "192.168.-0.1", "192.168.0.+1"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(table.Find(target, &login));
    }
    EXPECT_TRUE(table.Find("192.168.200.1", &login));
    EXPECT_FALSE(CredentialTable::FromConfig(ParseConfig("", "e.yml"), [](const std::string&) {
                 }).Find("127.0.0.1", &login));
}

TEST(TargetCredentials, PasswordFilesKeepTheToolsLimitAndNeverShowTheirContent) {
    Tables t;
    // One character over the limit. The line end does not count: the file further down with
    // exactly kMaxInputLine characters before it is accepted.
    const std::string too_long =
        t.files.Write("long", std::string(host::kMaxInputLine + 1, 's') + "\n");
    const std::string missing = t.files.path() + "/missing";
    for (const std::string& file : {too_long, missing}) {
        SCOPED_TRACE(file);
        try {
            t.Make("\ncredentials:\n  default: {user: a, allow_any_target: true, password_file: " +
                   file + "}\n");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& error) {
            EXPECT_THAT(error.what(), HasSubstr("c.yml:3: "));
            EXPECT_THAT(error.what(), HasSubstr(file));
            // The long file holds nothing but the letter s, so three in a row would be its
            // content. The names long and missing have no such run.
            EXPECT_THAT(error.what(), Not(HasSubstr("sss")));
        }
    }
    const std::string longest =
        t.files.Write("longest", std::string(host::kMaxInputLine, 's') + "\n");
    const std::string shared = t.files.Write("shared", "pw\n", 0640);
    const CredentialTable table =
        t.Make("credentials:\n  targets:\n    a.example: {user: a, password_file: " + longest +
               "}\n    b.example: {user: b, password_file: " + shared +
               "}\n  default: {user: c, allow_any_target: true, password_file: " + shared + "}\n");
    host::RouterLogin login;
    ASSERT_TRUE(table.Find("a.example", &login));
    EXPECT_EQ(login.password.size(), host::kMaxInputLine);
    // Read once, warned about once, although two entries name it.
    EXPECT_THAT(t.warnings, ::testing::ElementsAre(
                                shared + " may be read by other users (chmod 600 " + shared + ")"));
}

// The default login reaches only what the operator listed; a host name or
// an address outside the list is refused before anything is sent.
TEST(TargetCredentials, TheDefaultCoversOnlyItsAllowedTargets) {
    Tables t;
    const std::string file = t.files.Write("pw", "pw\n");
    const CredentialTable listed =
        t.Make("credentials:\n  default: {user: d, password_file: " + file +
               ", allowed_targets: [10.20.0.0/16, 192.168.1.0/24]}\n");
    const CredentialTable anywhere =
        t.Make("credentials:\n  default: {user: d, password_file: " + file +
               ", allow_any_target: true}\n");
    struct Case {
        const char* target;
        bool listed;
    };
    const Case cases[] = {
        {"10.20.0.1", true},    {"10.20.255.254", true},   {"192.168.1.9", true},
        {"192.168.1.9.", true}, {"10.21.0.1", false},      {"192.168.2.1", false},
        {"127.0.0.1", false},   {"router.example", false}, {"10.20.0.1.example", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        host::RouterLogin login;
        EXPECT_EQ(listed.Find(c.target, &login), c.listed);
        // This second search fills the same login, so the check of the user below also holds for
        // targets that the list refused.
        EXPECT_TRUE(anywhere.Find(c.target, &login));
        EXPECT_EQ(login.user, "d");
    }
}

// One root dot at the end and the letter case make no other target.
TEST(TargetCredentials, ATargetFindsItsOwnLoginWithTheRootDotAndInAnyCase) {
    Tables t;
    const std::string own = t.files.Write("own", "own-pw\n");
    const std::string other = t.files.Write("other", "other-pw\n");
    // The entry Router.Example. has capitals and a root dot itself, so the key must be brought to
    // the same form as the target looked up.
    const CredentialTable table = t.Make(
        "credentials:\n  targets:\n    127.0.1.5: {user: own, password_file: " + own +
        "}\n    Router.Example.: {user: named, password_file: " + own +
        "}\n  default: {user: fallback, allow_any_target: true, password_file: " + other + "}\n");
    for (const char* target : {"127.0.1.5", "127.0.1.5.", "router.example", "ROUTER.example."}) {
        SCOPED_TRACE(target);
        host::RouterLogin login;
        ASSERT_TRUE(table.Find(target, &login));
        // The default would cover a target that missed its own entry, so Find alone proves little;
        // a miss shows here as other-pw.
        EXPECT_EQ(login.password, "own-pw");
        EXPECT_EQ(login.address, target);  // the module reaches it as written
    }
}

// A check reports every file it cannot use in one run, each with the line
// of the entry that names it, and a FIFO does not hold it.
TEST(TargetCredentials, EveryPasswordFileProblemIsReportedWithItsLine) {
    Tables t;
    const std::string fifo = t.files.path() + "/fifo";
    // Nothing writes to this FIFO. A plain blocking open for reading would wait for a writer and
    // hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = t.files.Write("empty", "");
    const std::string blank = t.files.Write("blank", "\nlater\n");
    const std::string missing = t.files.path() + "/missing";
    const std::string good = t.files.Write("good", "pw\n");
    const ExporterConfig config = ParseConfig(
        "credentials:\n  targets:\n"
        "    a.example: {user: a, password_file: " +
            fifo +
            "}\n"
            "    b.example: {user: b, password_file: " +
            empty +
            "}\n"
            "    c.example: {user: c, password_file: " +
            missing +
            "}\n"
            "    d.example: {user: d, password_file: " +
            good +
            "}\n"
            "    e.example: {user: e, password_file: " +
            blank +
            "}\n"
            "    f.example: {user: f, password_file: /}\n",
        "c.yml");
    std::vector<std::string> problems;
    // Given a list, Read goes on after a bad file and collects the problems in the order of the
    // entries, where Make above throws a ConfigError.
    CredentialTable::Read(
        config, [](const std::string&) {}, &problems);
    EXPECT_THAT(
        problems,
        ::testing::ElementsAre(
            "c.yml:3: the password file " + fifo +
                " is no regular file (a FIFO, a device or a directory)",
            "c.yml:4: the password file " + empty +
                " is empty: its first line must hold the password",
            "c.yml:5: cannot read the password file " + missing + ": check its path and rights",
            "c.yml:7: the password file " + blank +
                " is empty: its first line must hold the password",
            "c.yml:8: the password file / is no regular file (a FIFO, a device or a "
            "directory)"));
}

}  // namespace
}  // namespace wr745n::exporter
