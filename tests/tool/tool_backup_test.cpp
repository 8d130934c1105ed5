// backup and restore against an emulated router that restarts after each
// change: the round trip with texts that hold spaces, the dry run against
// the real run, another router's backup, a router that restarts slowly or
// fails some of its answers, a fault in the middle of a restore, a restore
// stopped by a signal, one whose reader went away, and the backup's files.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "json_schema_check.h"
#include "router_paths.h"
#include "tool_test.h"

namespace wr745n::tool_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using wr745n::testing::kDynamicIpForm;
using wr745n::testing::kRebootPath;

// Reads in binary so that the text comes back byte for byte. A file that cannot be opened gives an
// empty string, not an error, so a missing backup shows up later, when its text is parsed or
// compared.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps only the nine permission bits, so the file type and any sticky or set-id bit never reach
// the comparison. A path that cannot be examined gives -1, which equals no mode a test expects.
int FileMode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// The result of each setting in a restore's JSON document.
std::map<std::string, std::string> Results(const Json& document) {
    // The rows become a map from setting to result, so tests compare settings whatever order the
    // document lists them in. Comparing a whole map also catches a row that is missing or one too
    // many.
    std::map<std::string, std::string> results;
    for (const auto& row : document.at("settings")) {
        results[row.at("setting").get<std::string>()] = row.at("result").get<std::string>();
    }
    return results;
}

// The detail of one setting's row.
std::string Detail(const Json& document, const std::string& setting) {
    // The first row of that setting answers. Without one the placeholder below comes back, so a
    // failed check prints something readable.
    for (const auto& row : document.at("settings")) {
        if (row.at("setting").get<std::string>() == setting) return row.at("detail");
    }
    return "(no row)";
}

// A backup document without the time it was taken, which two backups of
// the same router never share.
Json Timeless(const std::string& text) {
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning Json
    // cannot do. After a failed parse the document may not be an object, and the check for one
    // keeps erase() from being called on it.
    Json document;
    std::string error;
    EXPECT_TRUE(ParseJson(text, &document, &error)) << error;
    if (document.is_object()) document.erase("taken_at");
    return document;
}

// The paths of the requests that change something, in order.
std::vector<std::string> Forms(const emulator::Emulator& router) {
    // A '?' marks a request that carries form fields, so a target without one counts as a plain
    // read. The query is cut off, so that "/page?a=1" is listed as "/page" and can be compared
    // with the path constants.
    std::vector<std::string> forms;
    for (const auto& request : router.Requests()) {
        if (request.target.find('?') == std::string::npos) continue;
        forms.push_back(request.target.substr(0, request.target.find('?')));
    }
    return forms;
}

// Starts one emulated router that restarts after changes and names a backup file in the test's
// directory. Tests usually take a backup first, then change the router's state behind the tool's
// back with Mutate(), and then restore. A test that needs other emulator options calls
// StartRouters() again, after which `router` is a new one with the default settings, while the
// backup file stays.
class BackupTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        StartRouters(OneRouterThatRestarts());
        backup = directory + "/office.json";
    }

    // 300 ms is long enough that the router is really away after a change, yet short enough for a
    // restore with five restarts to stay quick: about 1.5 s of downtime in all.
    static emulator::EmulatorOptions OneRouterThatRestarts() {
        auto options = OneRouter();
        options.reboot_downtime = std::chrono::milliseconds(300);
        return options;
    }

    // Texts with spaces at the start, the end and inside, as the router
    // holds them.
    static void SpacedTexts(emulator::RouterState& state) {
        // The spaces would be lost by any trimming or collapsing on the way. The '&' in the PPPoE
        // password would end its field early if it went into a form's query without being escaped.
        state.ssid = "  Cafe  Guest ";
        state.passphrase = " pass phrase 1 ";
        state.pppoe_account = " my user ";
        state.pppoe_password = "p w&d  ";
    }

    // What a restore puts back: every setting but the WAN addresses.
    static void ChangeEverythingRestorable(emulator::RouterState& state) {
        // Each value differs from the one SpacedTexts() and the default state give, so every
        // restorable row has something to do. The addresses stay as they are, which is why their
        // row is expected to be "unchanged".
        state.ssid = "Changed";
        state.channel = 11;
        state.passphrase = "another-pass-99";
        state.pppoe_account = "other@isp";
        state.pppoe_password = "other-secret";
        state.wan_type = 1;  // static
        state.wifi_enabled = false;
    }

    // The path of the backup file, not its content. Nothing exists there until a test runs the
    // backup command.
    std::string backup;
};

// The full round trip: back up, change everything a restore can write, look at the dry run,
// restore, and back up again. The two backups must then be equal, which checks reading and writing
// together: a value altered in either direction would make them differ.
TEST_F(BackupTest, ARestoredRouterBacksUpAsBefore) {
    router->Mutate(SpacedTexts);
    const ToolRun first = Tool({kAddress, "backup", "--output", backup});
    ASSERT_EQ(first.status, 0) << first.err;
    // The file holds the wireless key and the PPPoE password in clear, so only its owner may have
    // any rights to it.
    EXPECT_EQ(FileMode(backup), 0600);
    const std::string before = ReadFile(backup);
    EXPECT_EQ(SchemaProblems(before, JsonShape::Backup), "");
    Json saved;
    std::string error;
    ASSERT_TRUE(ParseJson(before, &saved, &error)) << error;
    EXPECT_EQ(saved.at("wireless").at("name").get<std::string>(), "  Cafe  Guest ");
    EXPECT_EQ(saved.at("wireless").at("key").get<std::string>(), " pass phrase 1 ");
    EXPECT_EQ(saved.at("wan").at("pppoe_account").get<std::string>(), " my user ");
    EXPECT_EQ(saved.at("wan").at("pppoe_password").get<std::string>(), "p w&d  ");
    // Only the addresses, which no form writes, cannot be restored.
    ASSERT_EQ(saved.at("not_restorable").size(), 1u);
    EXPECT_EQ(saved.at("not_restorable").at(0).at("setting").get<std::string>(), "wan_addresses");
    // The key belongs in the file alone. Neither the normal output nor the notes of a backup may
    // repeat it.
    EXPECT_THAT(first.out + first.err, Not(HasSubstr("pass phrase")));

    // Changed behind the tool's back, after the backup, so that file and router now disagree on
    // all that can be restored.
    router->Mutate(ChangeEverythingRestorable);
    // The dry run compares and sends nothing.
    router->ClearRequests();
    // ToolJson() returns the parsed document and fills this with the raw run, which the checks on
    // status, notes and leaked secrets need.
    ToolRun dry;
    const Json plan = ToolJson({"--dry-run", kAddress, "restore", backup}, &dry);
    EXPECT_EQ(dry.status, 0) << dry.err;
    for (const auto& request : router->Requests()) {
        EXPECT_EQ(request.target.find('?'), std::string::npos) << request.target;
    }
    EXPECT_EQ(Results(plan)["name"], "would-apply");
    // This is the key the router holds now. The checks after the real run look for the one in the
    // file, so between them both sides of the comparison are covered.
    EXPECT_THAT(dry.out, Not(HasSubstr("another-pass-99")));

    // Drops the reads of the dry run, so that the forms examined below come from the real run
    // alone.
    router->ClearRequests();
    ToolRun run;
    const Json restored = ToolJson({"--yes", kAddress, "restore", backup}, &run);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    const std::map<std::string, std::string> expected = {
        {"enabled", "applied"},         {"name", "applied"},          {"channel", "applied"},
        {"security", "applied"},        {"pppoe_account", "applied"}, {"type", "applied"},
        {"wan_addresses", "unchanged"},
    };
    // The whole map is compared, so an unexpected extra setting fails as well as a wrong result.
    EXPECT_EQ(Results(restored), expected);
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("pass phrase")));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("p w&d")));
    // Wireless first, the connection type last; every change waited out.
    const std::vector<std::string> forms = Forms(*router);
    // front() and back() on an empty vector are undefined, so the test has to stop here if nothing
    // was sent.
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), wr745n::testing::kNetworkPage);
    EXPECT_EQ(forms.back(), kRebootPath);
    EXPECT_EQ(forms[forms.size() - 2], kDynamicIpForm);
    // Six settings are applied but only five restarts follow: switching the wireless on has none
    // of its own in this count.
    EXPECT_EQ(router->RebootCount(), 5);  // name, channel, security, account, type

    // The second backup is the first, but for the time it was taken.
    const ToolRun second = Tool({kAddress, "backup", "--output", directory + "/again.json"});
    // Written to a second file, so that the first stays as it was for the comparison. The time is
    // taken out of both, since it would always differ.
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Timeless(ReadFile(directory + "/again.json")), Timeless(before));

    // A change of channel sends the name back as the router holds it.
    ASSERT_EQ(Tool({kAddress, "wifi", "channel", "3"}).status, 0);
    EXPECT_EQ(router->State().ssid, "  Cafe  Guest ");
    EXPECT_EQ(router->State().channel, 3);
}

// What the dry run says of each setting is what the real run then does, and
// both end with the same exit status: 1 when a setting is not restored, 0
// when only what the line gives differs.
TEST_F(BackupTest, TheDryRunPredictsTheRealRun) {
    // One backup of the default router serves all cases. Each case edits a copy of its text and
    // changes a fresh router, so the difference between file and router is exactly what the case
    // lists.
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    const std::string saved = ReadFile(backup);
    // `router` changes the emulator's state and `file_edits` replaces text in the backup; together
    // they make the difference. `planned` holds just the rows that are not "unchanged", `status`
    // is expected of both runs, and `after` checks what the router holds once the real run is
    // over.
    struct Case {
        const char* name;
        std::function<void(emulator::RouterState&)> router;  // after the backup
        std::vector<std::pair<std::string, std::string>> file_edits;
        std::map<std::string, std::string> planned;  // rows of the dry run that are not unchanged
        int status;
        std::function<void(const emulator::RouterState&)> after;
    };
    const Case cases[] = {
        {"only the key differs, which both sides show as ***",
         [](auto& s) { s.passphrase = "another-pass-99"; },
         {},
         {{"security", "would-apply"}},
         0,
         [](const auto& s) { EXPECT_EQ(s.passphrase, "correct-horse"); }},
        {"wireless off in the file and on the router: switched on for the name and channel",
         [](auto& s) {
             // File and router agree that the wireless is off, yet "enabled" is still planned.
             // Setting the name and the channel needs it on, so the restore has to switch it off
             // again at the end, and the dry run must announce that.
             s.wifi_enabled = false;
             s.ssid = "Changed";
             s.channel = 11;
         },
         {{"\"enabled\":true", "\"enabled\":false"}},
         {{"enabled", "would-apply"}, {"name", "would-apply"}, {"channel", "would-apply"}},
         0,
         [](const auto& s) {
             // Off again, although the name and channel were written: the state in the file wins
             // over the one the restore needed on its way.
             EXPECT_FALSE(s.wifi_enabled);
             EXPECT_EQ(s.ssid, "Office");
             EXPECT_EQ(s.channel, 6);
         }},
        {"a static backup onto a router whose lease is another address",
         [](auto& s) { s.wan_ip = "100.64.10.77"; },
         {{"\"type\":\"dynamic\"", "\"type\":\"static\""}},
         {{"type", "not-restorable"}, {"wan_addresses", "not-restorable"}},
         1,
         [](const auto& s) {
             EXPECT_EQ(s.wan_type, 0);
             EXPECT_EQ(s.wan_ip, "100.64.10.77");
         }},
        {"a dynamic backup onto a router whose lease has changed: shown, not counted",
         [](auto& s) {
             // With a dynamic connection the line hands out the addresses, so a difference is
             // reported as "from-the-line" and the status stays 0. The same difference under a
             // static backup, in the case before, gives 1.
             s.wan_ip = "100.64.10.77";
             s.dns1 = "100.64.0.99";
         },
         {},
         {{"wan_addresses", "from-the-line"}},
         0,
         [](const auto& s) {
             EXPECT_EQ(s.wan_type, 0);
             EXPECT_EQ(s.wan_ip, "100.64.10.77");
         }},
        {"a PPPoE backup onto a router whose line gave another address",
         [](auto& s) {
             // The type already matches the edited file, so that row is "unchanged" and the
             // address is the only difference left.
             s.wan_type = 2;
             s.wan_ip = "100.64.10.78";
         },
         {{"\"type\":\"dynamic\"", "\"type\":\"pppoe\""}},
         {{"wan_addresses", "from-the-line"}},
         0,
         [](const auto& s) { EXPECT_EQ(s.wan_ip, "100.64.10.78"); }},
        {"a static backup onto a router that holds its addresses",
         [](auto&) {},
         {{"\"type\":\"dynamic\"", "\"type\":\"static\""}},
         {{"type", "would-apply"}},
         0,
         [](const auto& s) { EXPECT_EQ(s.wan_type, 1); }},
        {"a WEP setting, whose key no export reads",
         [](auto& s) { s.encryption_mode = 2; },
         {{"\"security\":\"psk3\"", "\"security\":\"wep\""}},
         {{"security", "not-restorable"}},
         1,
         [](const auto& s) { EXPECT_EQ(s.encryption_mode, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new router for each case: otherwise what one case's restore applied would be the start
        // of the next.
        StartRouters(OneRouterThatRestarts());
        router->Mutate(c.router);
        std::string text = saved;
        for (const auto& [from, to] : c.file_edits) {
            // An edit whose text is not in the backup must stop the test. Otherwise replace()
            // would get npos as its position and throw, or the case would no longer test what its
            // name says.
            ASSERT_NE(text.find(from), std::string::npos) << from;
            text.replace(text.find(from), from.size(), to);
        }
        const std::string file = WriteFile("edited.json", text);
        ToolRun dry;
        const Json plan = ToolJson({"--dry-run", kAddress, "restore", file}, &dry);
        EXPECT_EQ(dry.status, c.status) << dry.err;
        // Rows that need nothing are left out here, so the table above can list just the ones a
        // case is about.
        std::map<std::string, std::string> planned;
        for (const auto& [setting, result] : Results(plan)) {
            if (result != "unchanged") planned[setting] = result;
        }
        EXPECT_EQ(planned, c.planned);
        // The dry run may read pages, but it must not have sent a single form.
        EXPECT_TRUE(Forms(*router).empty());

        // The detailed exit codes give a failed restore its kind's status, 1.
        ToolRun run;
        const Json restored =
            ToolJson({"--yes", "--exit-codes=detailed", kAddress, "restore", file}, &run);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const auto& [setting, result] : Results(restored)) {
            // The rule that turns a prediction into an outcome: a setting the case does not list
            // must be "unchanged", "would-apply" must have become "applied", and "not-restorable"
            // or "from-the-line" must come back as the same word.
            const auto predicted = c.planned.find(setting);
            const std::string expected = predicted == c.planned.end()         ? "unchanged"
                                         : predicted->second == "would-apply" ? "applied"
                                                                              : predicted->second;
            EXPECT_EQ(result, expected) << setting << ": " << Detail(restored, setting);
        }
        c.after(router->State());
        EXPECT_THAT(router->MalformedRequests(), ::testing::IsEmpty());
    }
}

// The table for people and the JSON document describe the same plan, so the test takes the words
// of each JSON cell and looks for them in the table. That finds a word that wrapping cut or
// dropped, while the line lengths show that wrapping took place.
TEST_F(BackupTest, TheDryRunSaysWhatIsHiddenAndTheTableFitsAHundredColumns) {
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    // Two changed secrets give rows whose values are hidden. The long address and a mask of 15
    // characters, the longest a dotted one can be, put the column widths under strain.
    router->Mutate([](emulator::RouterState& state) {
        state.passphrase = "another-pass-99";
        state.pppoe_password = "another-secret";
        state.wan_ip = "203.0.113.254";
        state.wan_mask = "255.255.255.255";
    });
    const Json plan = ToolJson({"--dry-run", kAddress, "restore", backup});
    // The hidden values look alike on both sides, so the detail has to say which part differs,
    // without giving either value.
    EXPECT_EQ(Detail(plan, "security"), "key differs");
    EXPECT_EQ(Detail(plan, "pppoe_account"), "password differs");
    // People see the addresses and the reasons wrapped, no word of them cut.
    const ToolRun text = Tool({"--dry-run", kAddress, "restore", backup});
    EXPECT_EQ(text.status, 0) << text.err;
    std::istringstream lines(text.out);
    // The words of the whole table, whatever line or column they stand in: wrapping spreads one
    // cell over several lines, so cells cannot be compared line by line.
    std::set<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 100u) << line;
        std::istringstream in_line(line);
        for (std::string word; in_line >> word;) words.insert(word);
    }
    for (const auto& row : plan.at("settings")) {
        for (const char* column : {"file", "router", "detail"}) {
            std::istringstream cell(row.at(column).get<std::string>());
            for (std::string word; cell >> word;) {
                // A word too long for its column breaks after a '/'.
                const size_t slash = word.find('/');
                // A cell's word "a/b" passes if the table has "a/b" itself, or both "a/" and "b".
                // The slash stays with the first half, and only the first slash of a word is tried
                // as the break.
                const bool whole = words.contains(word);
                const bool broken = slash != std::string::npos &&
                                    words.contains(word.substr(0, slash + 1)) &&
                                    words.contains(word.substr(slash + 1));
                EXPECT_TRUE(whole || broken) << column << ": " << word << "\n" << text.out;
            }
        }
    }
    EXPECT_THAT(text.out, Not(HasSubstr("another-pass-99")));
}

// Three ways into a restore: without --yes and without a terminal it is refused, with --yes it
// warns of the other router and goes on, and on a terminal it asks.
TEST_F(BackupTest, AnotherRoutersBackupIsNamedAndRestoreAsksFirst) {
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    router->Mutate([](emulator::RouterState& state) { state.channel = 11; });
    std::string text = ReadFile(backup);
    // Only the address and the hardware name are edited. "WR745Nv100000000" becomes
    // "WR745Nv200000000", and the settings themselves stay those of this router, so the channel is
    // the one thing to restore.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"address\":\"127.0.0.1\"",
                                                                       "\"address\":\"192.0.2.9\""},
                                   {"WR745Nv1", "WR745Nv2"}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    const std::string other = WriteFile("other.json", text);

    // Not on a terminal: --yes is needed before the router is asked anything.
    router->ClearRequests();
    const ToolRun refused = Tool({kAddress, "restore", backup});
    // Status 2 is for a command that cannot run as given. It differs from the 1 that a declined
    // question gives further down.
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("add --yes"));
    EXPECT_TRUE(router->Requests().empty());

    ToolRun run;
    const Json restored = ToolJson({"--yes", kAddress, "restore", other}, &run);
    EXPECT_EQ(run.status, 0) << run.err;
    // The same sentence must appear in the notes and in the JSON document, so that a script that
    // reads just the document learns of it too.
    const std::string said =
        "is of another router: address 192.0.2.9 (this one 127.0.0.1), hardware "
        "WR745Nv200000000 (this one WR745Nv100000000)";
    EXPECT_THAT(run.err, HasSubstr(said));
    EXPECT_THAT(restored.at("other_router").get<std::string>(), HasSubstr(said));
    // With --yes the other address and hardware are a warning and not a refusal: the channel went
    // from 11 back to the file's 6.
    EXPECT_EQ(router->State().channel, 6);

    // On a terminal the question says what the restore does; "n" sends nothing.
    if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminal here";
    // The restore above has already put the channel back to 6. It has to differ again, or the
    // question would have no setting to count.
    router->Mutate([](emulator::RouterState& state) { state.channel = 11; });
    router->ClearRequests();
    // The last argument pairs a text to wait for with the answer to type: once "[y/N]" appears,
    // "n" is entered.
    const TerminalRun asked = RunToolOnTerminal(
        {"--password-file", password_file, kAddress, "restore", other}, {}, {{"[y/N]", "n"}});
    EXPECT_EQ(asked.status, 1) << asked.transcript;
    EXPECT_THAT(asked.transcript, HasSubstr(said));
    EXPECT_THAT(asked.transcript,
                HasSubstr("Restore the backup to the router at 127.0.0.1? It writes back 1 "
                          "setting, and the router restarts once."));
    EXPECT_THAT(asked.transcript, HasSubstr("cancelled; nothing was sent"));
    // Forms and not Requests: the tool has to read the router to know that one setting differs, so
    // reads are allowed here.
    EXPECT_TRUE(Forms(*router).empty());
    EXPECT_EQ(router->State().channel, 11);
}

// A router that still takes connections while it restarts and answers them
// late; one that fails some of its answers: the restore reads again and
// goes on.
TEST_F(BackupTest, ARestoreGoesThroughSlowRestartsAndFailedReads) {
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    struct Case {
        const char* name;
        std::function<void(emulator::EmulatorOptions&)> options;
    };
    // The first case keeps the router reachable for 2.5 s of restart while answers take 1.5 s, so
    // that a connection alone does not prove that the restart is over. The second spreads failures
    // over ordinary requests.
    const Case cases[] = {
        {"answers late while it restarts",
         [](auto& o) {
             o.reboot_slow = true;
             o.reboot_downtime = std::chrono::milliseconds(2500);
             o.reboot_slow_latency = std::chrono::milliseconds(1500);
         }},
        {"answers 3 % of its requests with status 500", [](auto& o) { o.failure_rate = 0.03; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = OneRouterThatRestarts();
        c.options(options);
        StartRouters(std::move(options));
        router->Mutate([](emulator::RouterState& state) { state.channel = 11; });
        ToolRun run;
        // --wait 20 leaves far more time than the 2.5 s of the slow restart, so a slow machine
        // does not turn this into a timeout.
        const Json restored =
            ToolJson({"--yes", kAddress, "restore", backup, "--wait", "20"}, &run);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Results(restored)["channel"], "applied") << Detail(restored, "channel");
        EXPECT_EQ(router->State().channel, 6);
    }
}

// A failed read is tried again only when another try may pass: a refused
// login or another model costs the one read and the one request that asks
// the router why (a router may lock out after a few refused logins); a
// page the router answers with an error status is read four times.
TEST_F(BackupTest, OnlyAReadThatMayPassIsTriedAgain) {
    // The backup is taken while the router is healthy, because the restore cases need a valid file
    // and must fail at the router, not at the file.
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    const std::string wrong = WriteFile("wrong", "not-the-password\n");
    const std::string out = directory + "/again.json";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void(emulator::Emulator&)> prepare;
        const char* kind;
        const char* path;  // whose requests are counted; empty: every request
        size_t requests;
    };
    const auto other_model = [](emulator::Emulator& r) {
        r.Mutate([](auto& s) { s.model = "TL-WR841N"; });
    };
    // The fault stays on the page and does not pass after one answer, so all four tries meet it
    // and the run ends as "failed".
    const auto failing_page = [](emulator::Emulator& r) {
        r.SetFault(wr745n::testing::kNetworkPage, {emulator::Fault::Kind::Status, 500});
    };
    const Case cases[] = {
        {"backup, wrong password",
         {"--password-file", wrong, kAddress, "backup", "--output", out},
         nullptr,
         "credentials-refused",
         "",
         2},
        {"restore, wrong password",
         {"--password-file", wrong, "--yes", kAddress, "restore", backup},
         nullptr,
         "credentials-refused",
         "",
         2},
        {"restore's dry run, wrong password",
         {"--password-file", wrong, "--dry-run", kAddress, "restore", backup},
         nullptr,
         "credentials-refused",
         "",
         2},
        {"backup, another model",
         {kAddress, "backup", "--output", out},
         other_model,
         "other-model",
         "",
         2},
        {"backup, a page answered with status 500",
         {kAddress, "backup", "--output", out},
         failing_page,
         "failed",
         wr745n::testing::kNetworkPage,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRouters(OneRouterThatRestarts());
        // The wrong-password cases have no preparation: their std::function is made from nullptr,
        // and calling an empty one would throw.
        if (c.prepare) c.prepare(*router);
        ToolRun run;
        const Json document = ToolJson(c.args, &run);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(document.at("error").at("kind").get<std::string>(), c.kind) << run.err;
        size_t requests = 0;
        for (const auto& request : router->Requests()) {
            const std::string path = request.target.substr(0, request.target.find('?'));
            // Adds 1 for a request that counts and 0 for another. An empty path makes every
            // request count, which is how the refused login is held to two requests in all; the
            // failing page is counted by its own path, so other pages do not matter.
            requests += std::string_view(c.path).empty() || path == c.path;
        }
        EXPECT_EQ(requests, c.requests);
        // None of these failures may come after a change: the router is left as it was.
        EXPECT_TRUE(Forms(*router).empty());
    }
}

// One form fails while the others work. The record must then show which settings went through,
// which one failed and which were never tried, since that is all the user has to go by.
TEST_F(BackupTest, AFaultInTheMiddleLeavesATrueRecord) {
    struct Case {
        const char* name;
        const char* path;  // the one form that fails
        std::map<std::string, std::string> results;
        const char* detail;  // of the failed setting
    };
    // In the first case the name is sent, but the refused reboot means that the router never goes
    // away, so "name" fails and the later changes are not attempted. In the second the name and
    // channel are applied with their restarts, and only the form for the connection type, the last
    // change, fails.
    const Case cases[] = {
        {"the reboot request is refused: the router never restarts",
         kRebootPath,
         {{"enabled", "unchanged"},
          {"name", "failed"},
          {"channel", "not-attempted"},
          {"security", "unchanged"},
          {"pppoe_account", "unchanged"},
          {"type", "not-attempted"},
          {"wan_addresses", "unchanged"}},
         "kept answering"},
        {"the dynamic IP form is refused",
         kDynamicIpForm,
         {{"enabled", "unchanged"},
          {"name", "applied"},
          {"channel", "applied"},
          {"security", "unchanged"},
          {"pppoe_account", "unchanged"},
          {"type", "failed"},
          {"wan_addresses", "unchanged"}},
         "sending it failed"},
    };
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The router is shared by the cases, so the fault of the one before has to go first, or
        // two forms would fail at once.
        router->ClearFaults();
        // The same three differences for each case, whatever the case before managed to restore.
        // The rest matches the backup and is expected as "unchanged".
        router->Mutate([](emulator::RouterState& state) {
            state.ssid = "Changed";
            state.channel = 11;
            state.wan_type = 1;
        });
        router->SetFault(c.path, {emulator::Fault::Kind::Status, 500, {}});
        ToolRun run;
        // The short --wait matters in the first case, where the tool waits for a restart that
        // never comes.
        const Json document = ToolJson({"--yes", kAddress, "restore", backup, "--wait", "2"}, &run);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(document.at("ok").get<bool>());
        EXPECT_EQ(Results(document), c.results);
        for (const auto& row : document.at("settings")) {
            if (row.at("result").get<std::string>() == "failed") {
                EXPECT_THAT(row.at("detail").get<std::string>(), HasSubstr(c.detail));
            }
        }
    }
}

// SIGINT, or SIGHUP from a closed terminal or ssh session.
TEST_F(BackupTest, ARestoreStoppedByASignalMarksTheChangeUnderWay) {
    // The restore is stopped while it waits for the restart after its first change, the name. It
    // must still print a complete document that tells this change from those before and after it.
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    for (const int signal_number : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        auto options = OneRouter();
        options.reboot_downtime = std::chrono::seconds(30);  // the first restart outlasts the test
        StartRouters(std::move(options));
        router->Mutate([](emulator::RouterState& state) {
            state.ssid = "Changed";
            state.channel = 11;
        });
        // Polls for up to 5 s (200 times 25 ms) until the first restart has begun, which shows
        // that the change was sent. The further 200 ms let the tool get into its wait, so that the
        // signal arrives there.
        const auto interrupt = [this, signal_number](pid_t pid) {
            for (int i = 0; i < 200 && router->RebootCount() == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(pid, signal_number);
        };
        const ToolRun run = RunTool(
            {{"--json", "--yes", "--password-file", password_file, kAddress, "restore", backup},
             {},
             {},
             interrupt});
        // The shell's convention for an end by signal: 130 for SIGINT (2) and 129 for SIGHUP (1).
        EXPECT_EQ(run.status, 128 + signal_number) << run.err;
        // Well below the 30 s the router stays away, so the signal must have cut the wait short.
        EXPECT_LT(run.seconds, 20);
        Json document;
        std::string error;
        ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
        EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "interrupted");
        const auto results = Results(document);
        // "interrupted" and not "failed": the name was sent, but nobody saw the router come back
        // with it. The channel was still to come, and the connection type never differed.
        EXPECT_EQ(results.at("name"), "interrupted");
        EXPECT_EQ(results.at("channel"), "not-attempted");
        EXPECT_EQ(results.at("type"), "unchanged");
    }
}

// `2>&1 | head -1`: the reader of its notes goes away after the first one.
// SIGPIPE would end the restore after its first change with no record; it
// is ignored, so the restore goes on to its end and its record stands.
TEST_F(BackupTest, ARestoreGoesOnWhenTheReaderOfItsNotesGoesAway) {
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    router->Mutate([](emulator::RouterState& state) {
        state.ssid = "Changed";
        state.channel = 11;
    });
    ToolCall call{
        {"--json", "--yes", "--password-file", password_file, kAddress, "restore", backup},
        {},
        {},
        {}};
    // The reader of the error output leaves after one line, so the tool's later notes go to a
    // closed pipe.
    call.error_lines = 1;
    // A bound on the whole run, so that a tool that hangs ends the test instead of blocking it.
    call.limit = std::chrono::seconds(60);
    const ToolRun run = RunTool(call);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("restoring"));
    Json document;
    std::string error;
    ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
    // The document and the router's own state are both checked: the record must be complete, and
    // it must be true.
    EXPECT_EQ(Results(document).at("name"), "applied");
    EXPECT_EQ(Results(document).at("channel"), "applied");
    EXPECT_EQ(router->State().ssid, "Office");
    EXPECT_EQ(router->State().channel, 6);
}

// Where a backup's secrets may go, and then the files a restore turns down. The last steps reuse
// the router and the backup path, so their order matters.
TEST_F(BackupTest, SecretsGoOnlyWhereAskedAndRestoreRefusesFilesItCannotUse) {
    // No file and no --show-secrets: nothing is read.
    const ToolRun refused = Tool({kAddress, "backup"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("--output FILE"));
    EXPECT_TRUE(router->Requests().empty());
    // With --show-secrets the user has asked for them, so the key stands in clear in the document
    // on the output.
    const Json shown = ToolJson({"--show-secrets", kAddress, "backup"});
    EXPECT_EQ(shown.at("wireless").at("key").get<std::string>(), "correct-horse");

    // Fleet: one file per router, owner only, in a directory made for it.
    const std::string inventory = WriteFile("inventory.csv", "127.0.0.1\n");
    const std::string dir = directory + "/backups";
    const ToolRun fleet = RunTool({{"--json", "--password-file", password_file, "fleet",
                                    "--inventory", inventory, "backup", "--output-dir", dir},
                                   {},
                                   {},
                                   {}});
    // The directory did not exist before, so its mode 0700 is the tool's own doing. Each file is
    // named after the router's address in the inventory.
    EXPECT_EQ(fleet.status, 0) << fleet.err;
    EXPECT_EQ(FileMode(dir + "/127.0.0.1.json"), 0600);
    EXPECT_EQ(FileMode(dir), 0700);
    EXPECT_EQ(SchemaProblems(ReadFile(dir + "/127.0.0.1.json"), JsonShape::Backup), "");

    // A WEP key cannot be read, so WEP is not restorable.
    router->Mutate([](emulator::RouterState& state) {
        state.encryption_mode = 1;
        state.wep_key = "abcde";
    });
    // A key that cannot be read does not make the backup fail. The file names "security" as a
    // setting it cannot give back, and the status is still 0.
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    EXPECT_THAT(ReadFile(backup), HasSubstr("\"setting\":\"security\""));
    // Moves the router off WEP, so that the file and the router differ in security and the restore
    // has to take a stand.
    router->Mutate([](emulator::RouterState& state) { state.encryption_mode = 4; });
    ToolRun run;
    const Json document = ToolJson({"--yes", kAddress, "restore", backup}, &run);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Results(document)["security"], "not-restorable");
    // The setting is reported and not tried: no restart means that no half-known security setting
    // reached the router.
    EXPECT_EQ(router->RebootCount(), 0);

    struct Bad {
        std::string content;
        const char* says;
    };
    // From outside in: text that is no JSON, JSON of another command, a backup that lacks a field,
    // named by its full path, and a file of 70000 bytes, above the limit of 65536. The last is all
    // spaces, yet the message must be about its size.
    const Bad bad[] = {
        {"{not json", "not JSON"},
        {"{\"version\":1,\"command\":\"wifi\"}", "not a backup document"},
        {"{\"version\":1,\"command\":\"backup\",\"wireless\":{}}", "\"wireless.enabled\": missing"},
        {std::string(70000, ' '), "larger than 64 KiB"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.says);
        // Cleared for each file, so that the check below proves that the file was judged before
        // the router was asked anything.
        router->ClearRequests();
        const ToolRun wrong =
            Tool({"--yes", kAddress, "restore", WriteFile("bad.json", b.content)});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_THAT(wrong.err, HasSubstr(b.says));
        EXPECT_THAT(wrong.err, HasSubstr("bad.json"));
        EXPECT_TRUE(router->Requests().empty());
    }
    // Others may now read the file but not write it. That brings a warning about the secrets in
    // it, and the test looks at the warning alone, not at the exit status.
    chmod(backup.c_str(), 0644);
    const ToolRun open_file = Tool({"--dry-run", kAddress, "restore", backup});
    EXPECT_THAT(open_file.err, HasSubstr("may be read by other users"));
}

}  // namespace
}  // namespace wr745n::tool_testing
