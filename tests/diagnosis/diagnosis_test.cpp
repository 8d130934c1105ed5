// The public failure diagnosis against an emulated router: what each kind of
// answer (or none) makes of the one request, and that it is one request.
#include <gtest/gtest.h>
#include <zolvex/wr745n_diagnosis.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "wr745n_emulator/emulator.h"

namespace {

using zolvex::wr745n::NoAnswer;
using zolvex::wr745n::RouterState;
using namespace std::chrono_literals;
namespace emulator = wr745n::emulator;

// One row of the table: how to prepare the emulator, what to call DiagnoseRouter with, and what
// must come back.
struct Case {
    const char* name;
    std::function<void(emulator::Emulator&)> arrange;
    std::string address = "127.0.0.1";
    std::string password = "admin";
    RouterState state;
    NoAnswer no_answer;
    int http_status;
    const char* state_name;
    size_t requests;  // what the router at 127.0.0.1 received
};

// GoogleTest finds this by its name and prints the row's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Diagnosis : public ::testing::TestWithParam<Case> {};

TEST_P(Diagnosis, OneRequestTellsWhatTheRouterAnswered) {
    const Case& c = GetParam();
    emulator::Emulator router;
    std::string error;
    ASSERT_TRUE(router.Start(&error)) << error;
    // Rows with nullptr hold an empty std::function, and calling that would throw; they use the
    // emulator as it starts.
    if (c.arrange) c.arrange(router);

    const zolvex::wr745n::RouterDiagnosis d =
        zolvex::wr745n::DiagnoseRouter(c.address, "admin", c.password);

    EXPECT_EQ(d.state, c.state);
    EXPECT_EQ(d.no_answer, c.no_answer);
    EXPECT_EQ(d.http_status, c.http_status);
    EXPECT_EQ(zolvex::wr745n::RouterStateName(d.state), c.state_name);
    // The error text and an HTTP answer exclude each other: a 401 or 503 is still an answer, so
    // only Unreachable may carry a transfer error.
    EXPECT_EQ(d.transfer_error.empty(), c.state != RouterState::Unreachable) << d.transfer_error;
    const auto requests = router.Requests();
    // ASSERT rather than EXPECT, since a wrong count must end the test before requests[0] is read.
    ASSERT_EQ(requests.size(), c.requests);
    if (c.requests == 1) {
        EXPECT_EQ(requests[0].target, "/");
    }
}

// The two Unreachable rows expect status 0 and no request at the emulator, one because the address
// is another host, the other because the address cannot be used.
const Case kCases[] = {
    {"Answering", nullptr, "127.0.0.1", "admin", RouterState::Answering, NoAnswer::None, 200,
     "answering", 1},
    {"WrongPassword", nullptr, "127.0.0.1", "wrong", RouterState::CredentialsRefused,
     NoAnswer::None, 401, "credentials-refused", 1},
    {"AnotherModel",
     [](emulator::Emulator& r) {
         r.OverridePage("/", "<html><title>Another router</title></html>");
     },
     "127.0.0.1", "admin", RouterState::OtherModel, NoAnswer::None, 200, "other-model", 1},
    {"Busy",
     [](emulator::Emulator& r) {
         r.SetFault("/", {emulator::Fault::Kind::Status, 503});
     },
     "127.0.0.1", "admin", RouterState::HttpError, NoAnswer::None, 503, "http-error", 1},
    // Loopback holds all of 127/8; nothing listens on this one.
    {"NothingListens", nullptr, "127.0.0.2", "admin", RouterState::Unreachable,
     NoAnswer::ConnectionRefused, 0, "unreachable", 0},
    {"UnusableAddress", nullptr, "127.0.0.1/admin", "admin", RouterState::Unreachable,
     NoAnswer::UnusableAddress, 0, "unreachable", 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Diagnosis, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // Row names become part of the test names, so they must be unique and
                             // made of letters and digits.
                             return std::string(param.param.name);
                         });

// A router that takes the connection and says nothing: cut at the limit.
TEST(DiagnosisTimedOut, SaysTheConnectionWasAccepted) {
    emulator::Emulator router;
    std::string error;
    ASSERT_TRUE(router.Start(&error)) << error;
    // The stall of 5000 ms is far longer than the 300 ms limit passed below, so the limit is what
    // ends the call.
    router.SetFault("/", {emulator::Fault::Kind::Stall, 500, std::chrono::milliseconds{5000}});
    const auto d = zolvex::wr745n::DiagnoseRouter("127.0.0.1", "admin", "admin", 300ms);
    EXPECT_EQ(d.state, RouterState::Unreachable);
    EXPECT_EQ(d.no_answer, NoAnswer::TimedOut);
    EXPECT_EQ(d.http_status, 0);
    EXPECT_TRUE(d.connected);
    // The lower bound leaves 50 ms of slack under the limit; the upper one stays below the stall,
    // so waiting the stall out would fail.
    EXPECT_GE(d.seconds, 0.25);
    EXPECT_LT(d.seconds, 4.0);
}

}  // namespace
