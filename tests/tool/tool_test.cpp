/*
 * A test starts with a fresh private directory, an administrator password file inside it and a
 * running emulator, then drives the tool through Tool or ToolJson. SetUp makes the directory
 * first, because WriteFile builds its paths from it. ToolJson goes through Tool, so both log in
 * with the same password file.
 */
#include "tool_test.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "private_directory.h"

namespace wr745n::tool_testing {

void ToolTest::SetUp() {
    directory = wr745n::testing::MakePrivateDirectory("wr745nctl-test");
    password_file = WriteFile("password", kAdminPassword + "\n");
    StartRouters(OneRouter());
}

void ToolTest::TearDown() {
    router.reset();
    // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

emulator::EmulatorOptions ToolTest::OneRouter() {
    emulator::EmulatorOptions options;
    options.password = kAdminPassword;
    auto& state = options.routers.at(0).state;
    state.clients = {
        {"laptop", "00-1A-2B-3C-4D-5E", "192.168.1.100", "01:00:00", true},
        {kOfficeGbk, "00-1A-2B-3C-4D-5F", "192.168.1.101", "02:00:00", false},
    };
    state.log = {"System started", "DHCP lease granted"};
    return options;
}

void ToolTest::StartRouters(emulator::EmulatorOptions options) {
    // A derived fixture may call this again after SetUp; the running emulator is destroyed before
    // its successor is built, so the two never overlap.
    router.reset();
    router = std::make_unique<emulator::Emulator>(std::move(options));
    std::string error;
    ASSERT_TRUE(router->Start(&error)) << error;
}

std::string ToolTest::WriteFile(const std::string& name, const std::string& content) {
    const std::string path = directory + "/" + name;
    // The temporary stream closes at the end of this statement, so the content is written out
    // before anything reads the path.
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), 0600);
    return path;
}

ToolRun ToolTest::Tool(std::vector<std::string> args, std::vector<std::string> environment) {
    args.insert(args.begin(), {"--password-file", password_file});
    return RunTool({std::move(args), std::move(environment), {}, {}});
}

Json ToolTest::ToolJson(std::vector<std::string> args, ToolRun* run) {
    args.insert(args.begin(), "--json");
    ToolRun result = Tool(std::move(args));
    Json document;
    std::string error;
    EXPECT_TRUE(ParseJson(result.out, &document, &error)) << error << "\n" << result.out;
    if (run != nullptr) *run = std::move(result);
    return document;
}

}  // namespace wr745n::tool_testing
