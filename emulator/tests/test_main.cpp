#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "private_network.h"

int main(int argc, char** argv) {
    // Before any thread exists: the namespace is per process.
    std::string error;
    if (!wr745n::sandbox::EnterPrivateNetwork(&error)) {
        std::fprintf(stderr, "cannot enter a private network: %s\n", error.c_str());
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
