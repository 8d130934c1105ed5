// Version queries, reboot and factory reset against the emulated router.
#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::Fault;
using emulator::RouterState;

using DeviceTest = RouterTest;

// ---- Versions ------------------------------------------------------------

TEST_F(DeviceTest, VersionsReplaceTheCallersTextWithTheRoutersWordsRunTogether) {
    router->Mutate([](RouterState& state) {
        state.firmware = "3.13.2 Build 130415 Rel.51342n";
        state.hardware = "WR745N v1 00000000";
    });
    std::string firmware = "previous text", hardware = "previous text";
    EXPECT_EQ(plugin().GetSoftwareVersion(kAddress, kUser, kPassword, &firmware), 0);
    EXPECT_EQ(plugin().GetHardwareVersion(kAddress, kUser, kPassword, &hardware), 0);
    EXPECT_EQ(firmware, "3.13.2Build130415Rel.51342n");
    EXPECT_EQ(hardware, "WR745Nv100000000");
    EXPECT_EQ(Targets(), (std::vector<std::string>{kStatusPage, kStatusPage}));
}

TEST_F(DeviceTest, VersionsOfOddlyShapedStatusArraysAreWhatTheCutGives) {
    struct Case {
        const char* what;
        std::string page;
        std::string firmware, hardware;
    };
    const Case cases[] = {
        {"too few elements", "var statusPara = new Array(\n1,\n2 );\n", "", ""},
        {"marker at the very end", "<script>\nvar statusPara = new Array", "", ""},
        {"a comma in the firmware text moves the hardware field",
         "var statusPara = new Array(\n1,\n1,\n1,\n5,\n1000,\n\"3.1, beta\",\n\"v1\",\n0,0 );\n",
         "3.", "a"},
        {"array declared twice",
         "var statusPara = new Array(\n0,\n0,\n0,\n0,\n0,\n\"fw1\",\n\"hw1\",\n0 );\n"
         "var statusPara = new Array(\n0,\n0,\n0,\n0,\n0,\n\"fw2\",\n\"hw2\",\n0 );\n",
         "fw1", "hw1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->OverridePage(kStatusPage, c.page);
        std::string firmware = "old", hardware = "old";
        EXPECT_EQ(plugin().GetSoftwareVersion(kAddress, kUser, kPassword, &firmware), 0);
        EXPECT_EQ(plugin().GetHardwareVersion(kAddress, kUser, kPassword, &hardware), 0);
        EXPECT_EQ(firmware, c.firmware);
        EXPECT_EQ(hardware, c.hardware);
    }
}

// ---- Reboot and factory reset --------------------------------------------

struct Command {
    const char* name;
    RebootDevice_fn Plugin::*run;
    const char* target;
    const char* path;  // the target without its query
    int (emulator::Emulator::*count)(const std::string&) const;
};
const Command kCommands[] = {
    {"reboot", &Plugin::RebootDevice, kRebootRequest, kRebootPath,
     &emulator::Emulator::RebootCount},
    {"factory reset", &Plugin::ManagementDevice, kFactoryResetRequest, kFactoryResetPath,
     &emulator::Emulator::FactoryResetCount},
};

TEST_F(DeviceTest, CommandsSendOneRequestOnTheirPathByteForByte) {
    for (const auto& command : kCommands) {
        SCOPED_TRACE(command.name);
        StartRouter({});
        EXPECT_EQ((plugin().*command.run)(kAddress, kUser, kPassword), 0);
        EXPECT_EQ(Targets(), std::vector<std::string>{command.target});
        EXPECT_TRUE(router->MalformedRequests().empty());
        EXPECT_EQ(((*router).*command.count)({}), 1);
    }
}

TEST_F(DeviceTest, FactoryResetRestoresTheDefaults) {
    router->Mutate([](RouterState& state) {
        state.ssid = "Changed";
        state.channel = 11;
    });
    EXPECT_EQ(plugin().ManagementDevice(kAddress, kUser, kPassword), 0);
    const RouterState defaults;
    EXPECT_EQ(router->State().ssid, defaults.ssid);
    EXPECT_EQ(router->State().channel, defaults.channel);
}

TEST_F(DeviceTest, CommandsSucceedExactlyOnStatus200) {
    struct Case {
        const char* what;
        std::string address = kAddress;
        std::string password = kPassword;
        std::optional<Fault> fault = {};
        int result = -1;
    };
    const Case cases[] = {
        {.what = "nothing listens", .address = "127.0.0.2"},
        {.what = "credentials refused", .password = "wrong"},
        {.what = "no such page", .fault = Fault{Fault::Kind::Status, 404}},
        {.what = "server error", .fault = Fault{Fault::Kind::Status, 500}},
        {.what = "closed before answering", .fault = Fault{Fault::Kind::CloseBeforeAnswer}},
        {.what = "not HTTP", .fault = Fault{Fault::Kind::NonHttp}},
        {.what = "200 whatever the body", .fault = Fault{Fault::Kind::EmptyBody}, .result = 0},
    };
    for (const auto& command : kCommands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.name) + ": " + c.what);
            router->ClearFaults();
            router->ClearRequests();
            if (c.fault) router->SetFault(command.path, *c.fault);
            EXPECT_EQ((plugin().*command.run)(c.address, kUser, c.password), c.result);
            // Nothing is retried.
            EXPECT_LE(router->Requests().size(), 1u);
        }
    }
}

}  // namespace
}  // namespace wr745n::testing
