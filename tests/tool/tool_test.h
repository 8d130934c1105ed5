// Fixture for the tool's tests: an emulated router on 127.0.0.1 with
// clients and a log, a private password file, and wr745nctl run as a child
// process against it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json_text.h"
#include "tool_process.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::tool_testing {

using wr745n::testing::Json;
using wr745n::testing::ParseJson;
using wr745n::testing::ParseJsonLines;

inline const std::string kAddress = "127.0.0.1";
inline const std::string kAdminPassword = "Adm1n-pass-7q";
// "office" in GBK, and the same three characters in UTF-8.
inline const std::string kOfficeGbk = "\xB0\xEC\xB9\xAB\xCA\xD2";
inline const std::string kOfficeUtf8 = "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4";

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One router on 127.0.0.1 with the admin password above, two clients
    // (one wireless, one with a GBK name) and two log entries.
    static emulator::EmulatorOptions OneRouter();
    void StartRouters(emulator::EmulatorOptions options);

    // A file in the test's own directory, readable by its owner only.
    std::string WriteFile(const std::string& name, const std::string& content);

    // wr745nctl --password-file <file> ARGS.
    ToolRun Tool(std::vector<std::string> args, std::vector<std::string> environment = {});
    // The same with --json; the document parsed (a failed parse fails the test).
    Json ToolJson(std::vector<std::string> args, ToolRun* run = nullptr);

    std::unique_ptr<emulator::Emulator> router;
    std::string directory;
    std::string password_file;
};

}  // namespace wr745n::tool_testing
