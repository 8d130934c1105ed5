// Fixture for end-to-end tests: the plug-in loaded through dlopen() and one
// emulated router on 127.0.0.1:80 with the admin credentials below.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::testing {

inline const std::string kAddress = "127.0.0.1";
inline const std::string kUser = "admin";
inline const std::string kPassword = "admin";

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override { StartRouter(emulator::EmulatorOptions{}); }

    // Restarts the emulator with other options (e.g. a different state).
    void StartRouter(emulator::EmulatorOptions options) {
        router.reset();
        router = std::make_unique<emulator::Emulator>(std::move(options));
        std::string error;
        ASSERT_TRUE(router->Start(&error)) << error;
    }

    // Request targets in arrival order.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& request : router->Requests()) targets.push_back(request.target);
        return targets;
    }

    static Plugin& plugin() {
        static Plugin loaded;
        return loaded;
    }

    std::unique_ptr<emulator::Emulator> router;
};

}  // namespace wr745n::testing
