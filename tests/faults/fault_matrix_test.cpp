// Every export against every way a router can fail to answer, through
// dlopen() against the emulator. Whatever the fault, a query returns -1 and
// leaves its out-parameters alone, a command returns -1 unless it got its
// status 200, IsDevice says "not this model", no form goes out that would
// carry values the module could not read, and the process stays healthy.
// Answers that are sound HTTP in an unusual shape (chunked, no final line
// feed) give exactly what the plain answer gives.
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <tuple>

#include "export_table.h"
#include "process_resources.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::Fault;
using emulator::RouterState;

// Nothing listens there: the connection is refused.
const std::string kUnreachable = "127.0.0.2";

enum class Answer {
    NoStatus200,      // every request fails before a status 200 arrives
    Status200NoPage,  // status 200, but no usable page behind it
    Sound,            // a correct answer in an unusual shape
};

enum class Breakage {
    Unreachable,     // nothing listens at the router's address
    WrongPassword,   // the router refuses the caller's credentials
    Served,          // the router serves `fault`
    MarkersRenamed,  // each page the export reads lacks the marker it looks for
};

struct FaultCase {
    const char* name;
    Breakage breakage;
    Answer answer;
    std::optional<Fault> fault = {};
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

Fault Make(Fault::Kind kind, int status = 500) {
    Fault fault;
    fault.kind = kind;
    fault.status = status;
    return fault;
}

const FaultCase kFaults[] = {
    {"ConnectionRefused", Breakage::Unreachable, Answer::NoStatus200},
    {"WrongPassword", Breakage::WrongPassword, Answer::NoStatus200},
    {"Status401", Breakage::Served, Answer::NoStatus200, Make(Fault::Kind::Status, 401)},
    {"Status404", Breakage::Served, Answer::NoStatus200, Make(Fault::Kind::Status, 404)},
    {"Status500", Breakage::Served, Answer::NoStatus200, Make(Fault::Kind::Status, 500)},
    {"Redirect302", Breakage::Served, Answer::NoStatus200, Make(Fault::Kind::Status, 302)},
    {"CloseBeforeAnswer", Breakage::Served, Answer::NoStatus200,
     Make(Fault::Kind::CloseBeforeAnswer)},
    {"NonHttpAnswer", Breakage::Served, Answer::NoStatus200, Make(Fault::Kind::NonHttp)},
    {"ResetMidBody", Breakage::Served, Answer::Status200NoPage, Make(Fault::Kind::ResetMidBody)},
    {"EmptyBody", Breakage::Served, Answer::Status200NoPage, Make(Fault::Kind::EmptyBody)},
    {"HugeBody64MiB", Breakage::Served, Answer::Status200NoPage, Make(Fault::Kind::HugeBody)},
    {"PageWithoutMarker", Breakage::MarkersRenamed, Answer::Status200NoPage},
    {"ChunkedBody", Breakage::Served, Answer::Sound, Make(Fault::Kind::Chunked)},
    {"NoFinalLineFeed", Breakage::Served, Answer::Sound, Make(Fault::Kind::NoFinalLineFeed)},
};

// A router with something in every list, so that each query has a value
// to get wrong.
RouterState MatrixState() {
    RouterState state;
    state.clients = {{"desk", "00-1A-2B-3C-4D-5E", "192.168.1.100", "01:00:00", false},
                     {"phone", "00-1A-2B-3C-4D-5F", "192.168.1.101", "02:00:00", true}};
    state.log = {"SYSTEM INFO System started", "DHCP NOTICE Lease given to desk"};
    return state;
}

// Everything a router remembers that a form can change, as one text.
std::string Describe(const RouterState& s) {
    std::string text = s.ssid + "|" + std::to_string(s.channel) + "|" +
                       std::to_string(s.wifi_enabled) + "|" + std::to_string(s.encryption_mode) +
                       "|" + s.passphrase + "|" + s.wep_key + "|" + std::to_string(s.wan_type) +
                       "|" + s.wan_ip + "|" + s.wan_mask + "|" + s.wan_gateway + "|" + s.dns1 +
                       "|" + s.dns2 + "|" + s.pppoe_account + "|" + s.pppoe_password + "|";
    for (const auto& entry : s.log) text += entry + ";";
    return text;
}

// `page` with every marker a query looks for in another letter case, and so
// absent: each array's name ("var wlanPara" becomes "var WlanPara") and the
// model's name. The rest of the page is the router's own.
std::string WithoutMarkers(std::string page, const std::string& model) {
    for (size_t at = page.find("var "); at != std::string::npos; at = page.find("var ", at + 1)) {
        char& first = page[at + 4];
        const unsigned char letter = static_cast<unsigned char>(first);
        first =
            static_cast<char>(std::islower(letter) ? std::toupper(letter) : std::tolower(letter));
    }
    std::string other_case = model;
    for (char& c : other_case) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = page.find(model); at != std::string::npos; at = page.find(model, at + 1))
        page.replace(at, model.size(), other_case);
    return page;
}

int ExpectedResult(Role role, Answer answer) {
    if (role == Role::Detection) return 0;
    const bool sends_without_reading = role == Role::Command || role == Role::FixedForm;
    return answer == Answer::Status200NoPage && sends_without_reading ? 0 : -1;
}

// What an export gives against a sound router.
struct Outcome {
    int result = 0;
    std::string outputs, state;
    std::vector<std::string> targets;
};

class FaultMatrix : public RouterTest,
                    public ::testing::WithParamInterface<std::tuple<FaultCase, ExportCase>> {
protected:
    void SetUp() override {
        emulator::EmulatorOptions options;
        options.routers[0].state = MatrixState();
        StartRouter(std::move(options));
    }

    Outcome Run(const ExportCase& entry, const std::string& address = kAddress,
                const std::string& password = kPassword) {
        router->SetState(MatrixState());
        router->ClearRequests();
        Outputs outputs;
        Outcome outcome;
        outcome.result = entry.call(plugin(), address, kUser, password, outputs);
        outcome.outputs = outputs.Describe();
        outcome.state = Describe(router->State());
        outcome.targets = Targets();
        return outcome;
    }
};

TEST_P(FaultMatrix, OutcomeFollowsTheRules) {
    const auto& [fault, entry] = GetParam();

    const Outcome sound = Run(entry);
    ASSERT_EQ(sound.result, 0) << "the export fails even without a fault";
    ASSERT_EQ(router->MalformedRequests(), std::vector<std::string>{});

    ASSERT_TRUE(router->WaitUntilIdle(kSettleBound));
    const int descriptors = OpenDescriptors();
    // A failing fault sits on exactly the paths the export uses, so that a
    // redirect, if followed, would show as a request for "/".
    std::set<std::string> paths;
    for (const std::string& target : entry.requests_when_pages_fail)
        paths.insert(target.substr(0, target.find('?')));
    for (const std::string& path : paths) {
        if (fault.breakage == Breakage::Served && fault.answer != Answer::Sound)
            router->SetFault(path, *fault.fault);
        if (fault.breakage == Breakage::MarkersRenamed) {
            const auto page = router->RenderPage(path);
            ASSERT_TRUE(page) << path;
            router->OverridePage(path, WithoutMarkers(*page, MatrixState().model));
        }
    }
    if (fault.answer == Answer::Sound) router->SetFault("*", *fault.fault);
    const Outcome faulty =
        Run(entry, fault.breakage == Breakage::Unreachable ? kUnreachable : kAddress,
            fault.breakage == Breakage::WrongPassword ? "wrong" : kPassword);
    router->ClearFaults();

    if (fault.answer == Answer::Sound) {
        EXPECT_EQ(faulty.result, sound.result);
        EXPECT_EQ(faulty.outputs, sound.outputs);
        EXPECT_EQ(faulty.targets, sound.targets);
        EXPECT_EQ(faulty.state, sound.state);
    } else {
        EXPECT_EQ(faulty.result, ExpectedResult(entry.role, fault.answer));
        Outputs untouched;
        if (entry.role == Role::Detection) std::memset(&untouched.flag, 0, sizeof untouched.flag);
        EXPECT_EQ(faulty.outputs, untouched.Describe());
        // Which requests went out shows that no form carried values that
        // could not be read, and that no redirect was followed.
        const std::vector<std::string> expected = fault.breakage == Breakage::Unreachable
                                                      ? std::vector<std::string>{}
                                                      : entry.requests_when_pages_fail;
        EXPECT_TRUE(RequestsMatch(expected, faulty.targets))
            << "requests: " << ::testing::PrintToString(faulty.targets);
    }

    // Healthy afterwards: nothing held open, and the next call just works.
    router->SetState(MatrixState());
    EXPECT_TRUE(router->WaitUntilIdle(kSettleBound));
    EXPECT_LE(OpenDescriptors(), descriptors);
    std::string ssid;
    EXPECT_EQ(plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid), 0);
    EXPECT_EQ(ssid, "Office");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FaultCase, ExportCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllFaultsAllExports, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::ValuesIn(AllExports())),
                         CaseName);

// A router that accepts the request and then sends nothing for 35 s: the
// module's 30 s bound on a silent transfer ends the call before the router
// would have hung up. One query and one command; each case takes 30 s.
std::string ExportName(const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; }

class StalledRouter : public RouterTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(StalledRouter, TheSilenceBoundEndsTheCall) {
    const ExportCase& entry = GetParam();
    Fault stall = Make(Fault::Kind::Stall);
    stall.duration = std::chrono::seconds(35);
    router->SetFault("*", stall);

    Outputs outputs;
    const auto start = std::chrono::steady_clock::now();
    const int result = entry.call(plugin(), kAddress, kUser, kPassword, outputs);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, -1);
    EXPECT_EQ(outputs.Describe(), Outputs().Describe());
    EXPECT_GE(took, std::chrono::seconds(29));
    EXPECT_LT(took, std::chrono::seconds(34)) << "ended by the router, not by the module";
    EXPECT_TRUE(RequestsMatch(entry.requests_when_pages_fail, Targets()));
}

INSTANTIATE_TEST_SUITE_P(QueryAndCommand, StalledRouter,
                         ::testing::Values(ExportNamed("GetWifiSSID"), ExportNamed("RebootDevice")),
                         ExportName);

// A page that stops half way through its body: the wait is timed from the
// last byte that came, so the call ends 30 s after it, not when an average
// over a window of seconds has fallen low enough. A command is left out: it
// ends at its first body byte.
class StalledRouterMidBody : public RouterTest {};

TEST_F(StalledRouterMidBody, TheNextByteBoundEndsTheCallOnTime) {
    Fault stall = Make(Fault::Kind::StallMidBody);
    stall.duration = std::chrono::seconds(40);
    router->SetFault("*", stall);

    std::string ssid = "untouched";
    const auto start = std::chrono::steady_clock::now();
    const int result = plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, -1);
    EXPECT_EQ(ssid, "untouched");
    EXPECT_GE(took, std::chrono::seconds(30));
    EXPECT_LE(took, std::chrono::milliseconds(31500));
}

// A router whose status line comes a byte every 2 s: the line takes longer
// than the next-byte bound, yet no byte keeps the call waiting long, so the
// call gets its page. Bytes count as they arrive, not once a line is whole.
class SlowRouterStatusLine : public RouterTest {};

TEST_F(SlowRouterStatusLine, BytesThatKeepComingAreNoSilence) {
    Fault slow = Make(Fault::Kind::SlowStatusLine);
    slow.duration = std::chrono::seconds(2);
    router->SetFault("*", slow);

    std::string ssid;
    const auto start = std::chrono::steady_clock::now();
    const int result = plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result, 0);
    EXPECT_EQ(ssid, router->State().ssid);
    EXPECT_GT(took, std::chrono::seconds(31)) << "the status line came quicker than the bound";
}

}  // namespace
}  // namespace wr745n::testing
