// A started emulator and a client that speaks to it the way the module does.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator::testing {

inline constexpr const char* kAdminAuth = "Authorization:Basic YWRtaW46YWRtaW4=";  // admin:admin

struct Reply {
    int status = 0;  // 0: no HTTP answer
    std::string body;
};

// One GET on a fresh connection, with the given raw header line.
inline Reply Get(const std::string& target, const std::string& address = "127.0.0.1",
                 const std::string& auth = "Basic YWRtaW46YWRtaW4=", int port = 80) {
    httplib::Client client(address, port);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    client.set_url_encode(false);  // send the target byte for byte
    httplib::Headers headers;
    if (!auth.empty()) headers.emplace("Authorization", auth);
    auto result = client.Get(target.c_str(), headers);
    if (!result) return {};
    return {result->status, result->body};
}

class EmulatorTest : public ::testing::Test {
protected:
    void StartWith(EmulatorOptions options) {
        emulator_ = std::make_unique<Emulator>(std::move(options));
        std::string error;
        ASSERT_TRUE(emulator_->Start(&error)) << error;
    }
    void SetUp() override { StartWith({}); }
    void TearDown() override {
        if (emulator_) emulator_->Stop();
    }
    Emulator& emulator() { return *emulator_; }

    std::unique_ptr<Emulator> emulator_;
};

}  // namespace wr745n::emulator::testing
