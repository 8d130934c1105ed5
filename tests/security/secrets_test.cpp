// The module never shows a secret: not the administrator's credentials,
// not a wireless key or passphrase, not a PPPoE password, neither those it
// is given nor those it reads from the router. Every export runs against a
// sound router, a router that refuses the login, routers that fail in
// several ways, and the three refusals that do write a message; all that
// reaches standard output and standard error is searched for the secrets,
// and the working directory and temporary directory must stay empty.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "export_table.h"
#include "private_directory.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::Fault;
using emulator::RouterState;

const std::string kSecretUser = "adm-7Qx";
const std::string kSecretPassword = "pw-9Zk-admin";

// What the router holds.
RouterState SecretState() {
    RouterState state;
    state.passphrase = "psk-4Kd-router";
    state.wep_key = "wep-2Hs-router";
    state.pppoe_account = "acct-1Lp@isp";
    state.pppoe_password = "ppp-3Mv-router";
    return state;
}

// Every secret the calls below hand to the module or make it read.
std::vector<std::string> Secrets() {
    return {kSecretUser, kSecretPassword,
            // Base64 of "adm-7Qx:pw-9Zk-admin", as the authorization header carries it
            "YWRtLTdReDpwdy05WmstYWRtaW4=", "psk-4Kd-router", "wep-2Hs-router", "acct-1Lp@isp",
            "ppp-3Mv-router",
            // the export table's own arguments
            "new-passphrase", "other-passphrase", "new@isp", "new-isp-secret",
            // further arguments given below
            "wep-6Rq-new", "psk-5Tn-new", "ppp-8Wc-new"};
}

// The start of each refusal message, in UTF-8: these must appear, or the
// capture saw nothing.
const char* const kRefusalMessages[] = {
    "\xE6\x97\xA0\xE7\xBA\xBF\xE6\x9C\xAA\xE5\x90\xAF\xE7\x94\xA8",  // wireless is not enabled
    "\xE6\x9C\xAA\xE5\xBC\x80\xE5\x90\xAF\xE5\x8A\xA0\xE5\xAF\x86",  // encryption is not switched
                                                                     // on
    "\xE5\xAD\x90\xE7\xBD\x91\xE6\x8E\xA9\xE7\xA0\x81",              // the subnet mask
};

class Secrecy : public RouterTest {
protected:
    void SetUp() override {
        emulator::EmulatorOptions options;
        options.user = kSecretUser;
        options.password = kSecretPassword;
        options.routers[0].state = SecretState();
        StartRouter(std::move(options));

        scratch_ = wr745n::testing::MakePrivateDirectory("wr745n-secrecy");
        previous_directory_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_);
        for (const char* name : {"HOME", "TMPDIR"}) {
            const char* value = std::getenv(name);
            previous_environment_.emplace_back(name, value != nullptr ? value : "");
            setenv(name, scratch_.c_str(), 1);
        }
    }

    void TearDown() override {
        std::filesystem::current_path(previous_directory_);
        std::filesystem::remove_all(scratch_);
        // Later tests of the same process make their files where they would have.
        for (const auto& [name, value] : previous_environment_) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
    }

    void CallEveryExport(const std::string& password) {
        for (const auto& entry : AllExports()) {
            router->SetState(SecretState());
            Outputs outputs;
            entry.call(plugin(), kAddress, kSecretUser, password, outputs);
        }
        plugin().SetWifiEncry(kAddress, kSecretUser, password, 1, "wep-6Rq-new");
        plugin().SetWifiEncry(kAddress, kSecretUser, password, 4, "psk-5Tn-new");
        plugin().SetRouteAccount(kAddress, kSecretUser, password, "acct-1Lp@isp", "ppp-8Wc-new");
    }

    std::filesystem::path scratch_;
    std::filesystem::path previous_directory_;
    std::vector<std::pair<std::string, std::string>> previous_environment_;
};

TEST_F(Secrecy, NoSecretReachesAnyOutputOrFile) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();

    CallEveryExport(kSecretPassword);
    CallEveryExport("wrong-password");
    for (const Fault::Kind kind : {Fault::Kind::Status, Fault::Kind::CloseBeforeAnswer,
                                   Fault::Kind::ResetMidBody, Fault::Kind::NonHttp}) {
        Fault fault;
        fault.kind = kind;
        router->SetFault("*", fault);
        CallEveryExport(kSecretPassword);
        router->ClearFaults();
    }
    // The refusals: wireless off, no encryption, a WAN without a mask.
    RouterState refusing = SecretState();
    refusing.wifi_enabled = false;
    refusing.encryption_mode = 0;
    refusing.wan_mask = "0.0.0.0";
    router->SetState(refusing);
    plugin().SetWifiSSID(kAddress, kSecretUser, kSecretPassword, "psk-5Tn-new");
    plugin().SetWifiChannel(kAddress, kSecretUser, kSecretPassword, 3);
    plugin().SetWifiPasswd(kAddress, kSecretUser, kSecretPassword, "psk-5Tn-new");
    plugin().SetRouteDialMode(kAddress, kSecretUser, kSecretPassword, 0);

    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();

    for (const char* message : kRefusalMessages)
        EXPECT_NE(err.find(message), std::string::npos) << err;
    for (const std::string& secret : Secrets()) {
        EXPECT_EQ(out.find(secret), std::string::npos) << "on standard output: " << secret;
        EXPECT_EQ(err.find(secret), std::string::npos) << "on standard error: " << secret;
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch_)) << "the module left files behind";
}

}  // namespace
}  // namespace wr745n::testing
