// Hosts load and unload the module at will; neither may leave anything behind.
#include <dlfcn.h>

#include "process_resources.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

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
    ASSERT_TRUE(router->WaitUntilIdle(kSettleBound));
    const int before = OpenDescriptors();
    for (int i = 0; i < 1000 && !HasFatalFailure(); ++i) cycle();
    EXPECT_TRUE(router->WaitUntilIdle(kSettleBound));
    EXPECT_LE(OpenDescriptors(), before);
    EXPECT_EQ(router->Requests().size(), 1001u);
}

}  // namespace
}  // namespace wr745n::testing
