// Hosts load and unload the module at will; neither may leave anything behind.
#include <dirent.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

#include "router_test.h"

namespace wr745n::testing {
namespace {

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

using ModuleLifecycle = RouterTest;

TEST_F(ModuleLifecycle, ThousandLoadCallUnloadCyclesLeakNoDescriptors) {
    auto cycle = [] {
        void* handle = dlopen(WR745N_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto is_device = reinterpret_cast<IsDevice_fn>(dlsym(handle, "IsDevice"));
        ASSERT_NE(is_device, nullptr);
        bool found = false;
        EXPECT_EQ(is_device(kAddress, kUser, kPassword, &found), 0);
        EXPECT_TRUE(found);
        EXPECT_EQ(dlclose(handle), 0);
    };
    cycle();  // the first load sets up what stays for the process's lifetime
    const int before = OpenDescriptors();
    for (int i = 0; i < 1000 && !HasFatalFailure(); ++i) cycle();
    // The emulator shares this process and closes its end of the last
    // connection a moment after the module has closed its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (OpenDescriptors() > before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // `before` may still count the emulator's end of the first connection.
    EXPECT_LE(OpenDescriptors(), before);
    EXPECT_EQ(router->Requests().size(), 1001u);
}

}  // namespace
}  // namespace wr745n::testing
