// Fixture for the exporter's end-to-end tests: emulated routers on
// 127.0.1.1 onward (port 80 of the test's private network), wr745n-exporter
// started as a child process on a port of its choosing, and requests to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "exposition.h"
#include "scratch_directory.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::exporter_testing {

inline const std::string kAdminPassword = "Adm1n-pass-7q";

// The default login for the emulated routers' range.
inline constexpr const char* kDefaultLogin =
    "  default: {user: admin, password_file: @PASSWORD@, allowed_targets: [127.0.1.0/24]}\n";

// The n-th emulated router's address, from 0: 127.0.1.1, 127.0.1.2, ...
std::string RouterAddress(int n);

struct Answer {
    int status = 0;
    std::string body;
    std::string content_type;
    double seconds = 0;
};

class ExporterTest : public ::testing::Test {
protected:
    void TearDown() override;

    // One router per state, at RouterAddress(0) onward.
    void StartRouters(const std::vector<emulator::RouterState>& states,
                      std::chrono::milliseconds latency = std::chrono::milliseconds(0));

    // The configuration: listen on a free port, `settings` as given, and
    // `credentials` under its key. "@PASSWORD@" and "@WRONG@" stand for the
    // files with the right and a wrong password.
    std::string WriteConfig(const std::string& settings, const std::string& credentials);
    // Starts the exporter on the file WriteConfig wrote (with `options`
    // added), waits until it listens; false (with its log in the failure)
    // when it does not.
    bool StartExporter(const std::string& config_file,
                       const std::vector<std::string>& options = {});

    Answer Get(const std::string& target, const httplib::Headers& headers = {});
    // Answer::seconds is the time to the answer.
    Answer Send(const std::string& method, const std::string& target);
    // /probe for `address`, with module= when `module` is not empty and the
    // scrape timeout header when given.
    Answer Probe(const std::string& address, const std::string& module = "",
                 const std::optional<std::string>& scrape_timeout = "10");

    // A web configuration with a new certificate for 127.0.0.1
    // (server.crt and server.key beside it) and one user; its path, or
    // empty (with the failure added) when openssl could not make it.
    std::string WriteWebConfig(const std::string& user, const std::string& password);

    // promtool check metrics on `exposition`: empty when accepted, else its
    // findings.
    std::string PromtoolFindings(const std::string& exposition);

    ScratchDirectory files;
    std::unique_ptr<emulator::Emulator> routers;
    std::unique_ptr<ChildProcess> exporter;
    int port = 0;
};

}  // namespace wr745n::exporter_testing
