// backup and restore against an emulated router that restarts after each
// change: the round trip, a fault in the middle of a restore, a restore
// stopped by SIGINT, and the backup's files.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int FileMode(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

// The result of each setting in a restore's JSON document.
std::map<std::string, std::string> Results(const Json& document) {
    std::map<std::string, std::string> results;
    for (const auto& row : document.at("settings")) {
        results[row.at("setting").get<std::string>()] = row.at("result").get<std::string>();
    }
    return results;
}

class BackupTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        auto options = OneRouter();
        options.reboot_downtime = std::chrono::milliseconds(300);
        StartRouters(std::move(options));
        backup = directory + "/office.json";
    }

    // What a restore puts back: every setting but the WAN addresses.
    static void ChangeEverythingRestorable(emulator::RouterState& state) {
        state.ssid = "Changed";
        state.channel = 11;
        state.passphrase = "another-pass-99";
        state.pppoe_account = "other@isp";
        state.pppoe_password = "other-secret";
        state.wan_type = 1;  // static
        state.wifi_enabled = false;
    }

    std::string backup;
};

TEST_F(BackupTest, ARestoredRouterBacksUpAsBefore) {
    const ToolRun first = Tool({kAddress, "backup", "--output", backup});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(FileMode(backup), 0600);
    const std::string before = ReadFile(backup);
    EXPECT_EQ(SchemaProblems(before, JsonShape::Backup), "");
    Json saved;
    std::string error;
    ASSERT_TRUE(ParseJson(before, &saved, &error)) << error;
    EXPECT_EQ(saved.at("wireless").at("key").get<std::string>(), "correct-horse");
    EXPECT_EQ(saved.at("wan").at("pppoe_password").get<std::string>(), "isp-secret");
    EXPECT_EQ(saved.at("not_restorable").at(0).at("setting").get<std::string>(), "wan_addresses");
    EXPECT_THAT(first.out + first.err, Not(HasSubstr("correct-horse")));

    router->Mutate(ChangeEverythingRestorable);
    // The dry run compares and sends nothing.
    router->ClearRequests();
    ToolRun dry;
    const Json plan = ToolJson({"--dry-run", kAddress, "restore", backup}, &dry);
    EXPECT_EQ(dry.status, 0) << dry.err;
    for (const auto& request : router->Requests()) {
        EXPECT_EQ(request.target.find('?'), std::string::npos) << request.target;
    }
    EXPECT_EQ(Results(plan)["name"], "would-apply");
    EXPECT_THAT(dry.out, Not(HasSubstr("another-pass-99")));

    router->ClearRequests();
    ToolRun run;
    const Json restored = ToolJson({kAddress, "restore", backup}, &run);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    const std::map<std::string, std::string> expected = {
        {"enabled", "applied"},         {"name", "applied"},          {"channel", "applied"},
        {"security", "applied"},        {"pppoe_account", "applied"}, {"type", "applied"},
        {"wan_addresses", "unchanged"},
    };
    EXPECT_EQ(Results(restored), expected);
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("correct-horse")));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("isp-secret")));
    // Wireless first, the connection type last; every change waited out.
    std::vector<std::string> forms;
    for (const auto& request : router->Requests()) {
        if (request.target.find('?') == std::string::npos) continue;
        forms.push_back(request.target.substr(0, request.target.find('?')));
    }
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), wr745n::testing::kNetworkPage);
    EXPECT_EQ(forms.back(), kRebootPath);
    EXPECT_EQ(forms[forms.size() - 2], kDynamicIpForm);
    EXPECT_EQ(router->RebootCount(), 5);  // name, channel, security, account, type

    const ToolRun second = Tool({kAddress, "backup", "--output", directory + "/again.json"});
    ASSERT_EQ(second.status, 0) << second.err;
    Json again;
    ASSERT_TRUE(ParseJson(ReadFile(directory + "/again.json"), &again, &error)) << error;
    for (const char* section : {"wireless", "wan"}) {
        for (const auto& [key, value] : saved.at(section).items()) {
            EXPECT_EQ(again.at(section).at(key), value) << section << "." << key;
        }
    }
}

TEST_F(BackupTest, AFaultInTheMiddleLeavesATrueRecord) {
    struct Case {
        const char* name;
        const char* path;  // the one form that fails
        std::map<std::string, std::string> results;
        const char* detail;  // of the failed setting
    };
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
        router->ClearFaults();
        router->Mutate([](emulator::RouterState& state) {
            state.ssid = "Changed";
            state.channel = 11;
            state.wan_type = 1;
        });
        router->SetFault(c.path, {emulator::Fault::Kind::Status, 500, {}});
        ToolRun run;
        const Json document = ToolJson({kAddress, "restore", backup, "--wait", "2"}, &run);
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

TEST_F(BackupTest, ARestoreStoppedBySigintMarksTheChangeUnderWay) {
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    auto options = OneRouter();
    options.reboot_downtime = std::chrono::seconds(30);  // the first restart outlasts the test
    StartRouters(std::move(options));
    router->Mutate([](emulator::RouterState& state) {
        state.ssid = "Changed";
        state.channel = 11;
    });
    const auto interrupt = [this](pid_t pid) {
        for (int i = 0; i < 200 && router->RebootCount() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, SIGINT);
    };
    const ToolRun run =
        RunTool({{"--json", "--password-file", password_file, kAddress, "restore", backup},
                 {},
                 {},
                 interrupt});
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_LT(run.seconds, 20);
    Json document;
    std::string error;
    ASSERT_TRUE(ParseJson(run.out, &document, &error)) << error << run.out;
    EXPECT_EQ(document.at("error").at("kind").get<std::string>(), "interrupted");
    const auto results = Results(document);
    EXPECT_EQ(results.at("name"), "interrupted");
    EXPECT_EQ(results.at("channel"), "not-attempted");
    EXPECT_EQ(results.at("type"), "unchanged");
}

TEST_F(BackupTest, SecretsGoOnlyWhereAskedAndRestoreRefusesFilesItCannotUse) {
    // No file and no --show-secrets: nothing is read.
    const ToolRun refused = Tool({kAddress, "backup"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("--output FILE"));
    EXPECT_TRUE(router->Requests().empty());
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
    EXPECT_EQ(fleet.status, 0) << fleet.err;
    EXPECT_EQ(FileMode(dir + "/127.0.0.1.json"), 0600);
    EXPECT_EQ(FileMode(dir), 0700);
    EXPECT_EQ(SchemaProblems(ReadFile(dir + "/127.0.0.1.json"), JsonShape::Backup), "");

    // A WEP key cannot be read, so WEP is not restorable; nor is a name
    // that holds spaces (a file edited by hand).
    router->Mutate([](emulator::RouterState& state) {
        state.encryption_mode = 1;
        state.wep_key = "abcde";
    });
    ASSERT_EQ(Tool({kAddress, "backup", "--output", backup}).status, 0);
    EXPECT_THAT(ReadFile(backup), HasSubstr("\"setting\":\"security\""));
    router->Mutate([](emulator::RouterState& state) { state.encryption_mode = 4; });
    std::string edited = ReadFile(backup);
    edited.replace(edited.find("\"name\":\"Office\""), 15, "\"name\":\"Office 2\"");
    const std::string edited_file = WriteFile("edited.json", edited);
    ToolRun run;
    const Json document = ToolJson({kAddress, "restore", edited_file}, &run);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Results(document)["security"], "not-restorable");
    EXPECT_EQ(Results(document)["name"], "not-restorable");
    EXPECT_EQ(router->RebootCount(), 0);

    struct Bad {
        std::string content;
        const char* says;
    };
    const Bad bad[] = {
        {"{not json", "not JSON"},
        {"{\"version\":1,\"command\":\"wifi\"}", "not a backup document"},
        {"{\"version\":1,\"command\":\"backup\",\"wireless\":{}}", "\"wireless.enabled\": missing"},
        {std::string(70000, ' '), "larger than 64 KiB"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.says);
        router->ClearRequests();
        const ToolRun wrong = Tool({kAddress, "restore", WriteFile("bad.json", b.content)});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_THAT(wrong.err, HasSubstr(b.says));
        EXPECT_THAT(wrong.err, HasSubstr("bad.json"));
        EXPECT_TRUE(router->Requests().empty());
    }
    chmod(backup.c_str(), 0644);
    const ToolRun open_file = Tool({"--dry-run", kAddress, "restore", backup});
    EXPECT_THAT(open_file.err, HasSubstr("may be read by other users"));
}

}  // namespace
}  // namespace wr745n::tool_testing
