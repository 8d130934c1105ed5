// Every test process runs in a network namespace of its own, so the
// emulator can take 127.0.0.1:80 and nothing leaves the machine.
#include <gtest/gtest.h>

#include <cstdio>

#include "private_network.h"

int main(int argc, char** argv) {
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "cannot enter a private network namespace: %s\n", error.c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
