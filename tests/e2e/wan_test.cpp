// The WAN side through the loaded module: the seven queries, the connection
// type switch and the PPPoE account, against the emulated router.
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::Fault;
using emulator::RouterState;

const std::string kDynamicForm =
    std::string(kDynamicIpForm) + "?wan=0&wantype=0&mtu=1500&hostName=TL-WR703N&Save=%B1%A3+%B4%E6";
const std::string kPppoeFormHead = std::string(kPppoePage) + "?wan=0&wantype=2&acc=";
constexpr char kPppoeFormTail[] =
    "&confirm=moonbeam&specialDial=100&SecType=0&sta_ip=0.0.0.0&sta_mask=0.0.0.0&linktype=1"
    "&waittime=15&Save=%B1%A3+%B4%E6";
// The emulator's default addressing and account, as the forms must carry them.
const std::string kStaticFormOfDefaults =
    std::string(kStaticIpForm) +
    "?wan=0&wantype=1&ip=100.64.10.2&mask=255.255.255.0"
    "&gateway=100.64.10.1&mtu=1500&dnsserver=100.64.0.53&dnsserver2=100.64.0.54"
    "&Save=%B1%A3+%B4%E6";
const std::string kPppoeFormOfDefaults =
    kPppoeFormHead + "user%40isp&psw=isp-secret" + kPppoeFormTail;

// The refusal of the static path, as the UTF-8 line the module writes to
// standard error ("the subnet mask is not correct ..." in Chinese).
constexpr char kBadAddressingLine[] =
    "\xe5\xad\x90\xe7\xbd\x91\xe6\x8e\xa9\xe7\xa0\x81\xe4\xb8\x8d\xe6\xad\xa3\xe7\xa1\xae\xef\xbc"
    "\x8c\xe6\x97\xa0\xe6\xb3\x95\xe5\xae\x8c\xe6\x88\x90\xe6\x93\x8d\xe4\xbd\x9c\xef\xbc\x81\xe8"
    "\xaf\xb7\xe6\xa3\x80\xe6\x9f\xa5\xe6\x97\xa0\xe7\xba\xbf\xe8\xb7\xaf\xe7\x94\xb1\xe6\x98\xaf"
    "\xe5\x90\xa6\xe6\xad\xa3\xe7\xa1\xae\xe8\xbf\x9e\xe6\x8e\xa5\xef\xbc\x81\n";

// What one query call gave: its result and its out-parameters as text, two
// strings joined by "|". Out-parameters start as "untouched", 77 and true,
// so a call that must not write them shows them so.
struct Outcome {
    int result = 0;
    std::string outs;
    bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << "result " << outcome.result << ", outs {" << outcome.outs << "}";
}

using QueryCall = Outcome (*)(Plugin&, const std::string& address, const std::string& password);

template <auto Export>
Outcome CallFlag(Plugin& module, const std::string& address, const std::string& password) {
    bool value = true;
    const int result = (module.*Export)(address, kUser, password, &value);
    return {result, value ? "true" : "false"};
}

template <auto Export>
Outcome CallNumber(Plugin& module, const std::string& address, const std::string& password) {
    int value = 77;
    const int result = (module.*Export)(address, kUser, password, &value);
    return {result, std::to_string(value)};
}

template <auto Export>
Outcome CallText(Plugin& module, const std::string& address, const std::string& password) {
    std::string value = "untouched";
    const int result = (module.*Export)(address, kUser, password, &value);
    return {result, value};
}

template <auto Export>
Outcome CallTextPair(Plugin& module, const std::string& address, const std::string& password) {
    std::string first = "untouched";
    std::string second = "untouched";
    const int result = (module.*Export)(address, kUser, password, &first, &second);
    return {result, first + "|" + second};
}

constexpr QueryCall kWanStatus = CallFlag<&Plugin::GetRouteWanStatus>;
constexpr QueryCall kWanIp = CallText<&Plugin::GetRouteWanIp>;
constexpr QueryCall kWanMask = CallText<&Plugin::GetRouteWanMask>;
constexpr QueryCall kWanGateway = CallText<&Plugin::GetRouteWanGateway>;
constexpr QueryCall kWanDns = CallTextPair<&Plugin::GetRouteWanDNS>;
constexpr QueryCall kDialMode = CallNumber<&Plugin::GetRouteDialMode>;
constexpr QueryCall kAccount = CallTextPair<&Plugin::GetRouteAccount>;

struct WanQuery {
    const char* name;
    const char* page;
    QueryCall call;
};
constexpr WanQuery kWanQueries[] = {
    {"GetRouteWanStatus", kStatusPage, kWanStatus},
    {"GetRouteWanIp", kStatusPage, kWanIp},
    {"GetRouteWanMask", kStatusPage, kWanMask},
    {"GetRouteWanGateway", kStatusPage, kWanGateway},
    {"GetRouteWanDNS", kStatusPage, kWanDns},
    {"GetRouteDialMode", kStatusPage, kDialMode},
    {"GetRouteAccount", kPppoePage, kAccount},
};

// A page with a script that declares `array` one element a line, closed by
// `close`. Lines end in LF; the module reads each as ending in CR LF.
std::string ScriptPage(std::string_view prelude, std::string_view array,
                       const std::vector<std::string>& lines, std::string_view close) {
    std::string page = "<html>\n<script type=\"text/javascript\">\n";
    page += prelude;
    page += "var ";
    page += array;
    page += " = new Array(\n";
    for (const std::string& line : lines) page += line + ",\n";
    page += close;
    page += "\n</script>\n</html>\n";
    return page;
}

// The router's wanPara layout. Line 10 holds the DNS flag and, on the same
// line, the quoted server pair whose inner comma moves every later element
// one comma on: the link status (line 18) lies between commas 19 and 20.
constexpr size_t kDialModeLine = 3;
constexpr size_t kDnsLine = 10;
constexpr size_t kLinkLine = 18;
std::vector<std::string> WanLines() {
    return {
        "1",                      // 0 WAN port
        "\"00-1A-2B-00-00-02\"",  // 1 MAC
        "\"10.1.1.2\"",           // 2 IP
        "1",                      // 3 connection type
        "\"255.255.0.0\"",        // 4 mask
        "0",
        "0",             // 5, 6
        "\"10.1.1.1\"",  // 7 gateway
        "1",
        "0",                             // 8, 9
        "0, \"10.1.0.53 , 10.1.0.54\"",  // 10 DNS flag, then the servers
        "0",
        "\"0.0.0.0\"",
        "\"0.0.0.0\"",
        "0",
        "0",
        "\"\"",
        "0",  // 11 to 17
        "1",  // 18 link status
        "0",  // 19
    };
}
// A status array with commas of its own comes first: they are not counted.
std::string StatusPage(const std::vector<std::string>& wan_lines,
                       std::string_view close = "0,0 );") {
    return ScriptPage("var statusPara = new Array(\n1,\n1,\n5,\n0,0 );\n", "wanPara", wan_lines,
                      close);
}
std::string StatusPageWith(size_t line, std::string text) {
    std::vector<std::string> lines = WanLines();
    lines[line] = std::move(text);
    return StatusPage(lines);
}

// The router's pppoeInf layout: account name and password on lines 7 and 8.
std::string PppoePage(std::string account_line, std::string password_line) {
    return ScriptPage("", "pppoeInf",
                      {"0", "2", "1480", "100", "0", "15", "1", std::move(account_line),
                       std::move(password_line), "\"0.0.0.0\"", "\"0.0.0.0\""},
                      "0,0 );");
}

std::vector<std::string> ReadsThen(std::optional<std::string> form) {
    std::vector<std::string> targets = {kStatusPage, kStatusPage, kStatusPage, kPppoePage,
                                        kStatusPage};
    if (form) targets.push_back(*form);
    targets.push_back(kRebootRequest);
    return targets;
}

class WanTest : public RouterTest {
protected:
    Outcome Run(QueryCall call, const std::string& address = kAddress,
                const std::string& password = kPassword) {
        return call(plugin(), address, password);
    }

    // SetRouteDialMode with standard error captured into `message`.
    int SetDialMode(int mode, std::string* message) {
        ::testing::internal::CaptureStderr();
        const int result = plugin().SetRouteDialMode(kAddress, kUser, kPassword, mode);
        *message = ::testing::internal::GetCapturedStderr();
        return result;
    }
};

TEST_F(WanTest, EveryQueryReadsTheRoutersValueWithOneRequest) {
    router->Mutate([](RouterState& state) {
        state.wan_link_up = true;
        state.wan_type = 2;
        state.wan_ip = "10.20.30.40";
        state.wan_mask = "255.255.240.0";
        state.wan_gateway = "10.20.16.1";
        state.dns1 = "10.20.0.53";
        state.dns2 = "10.20.0.54";
        state.pppoe_account = "acc@isp";
        state.pppoe_password = "pw-1";
    });
    const std::string expected[] = {"true",        "10.20.30.40",           "255.255.240.0",
                                    "10.20.16.1",  "10.20.0.53|10.20.0.54", "2",
                                    "acc@isp|pw-1"};
    for (size_t i = 0; i < std::size(kWanQueries); ++i) {
        SCOPED_TRACE(kWanQueries[i].name);
        router->ClearRequests();
        EXPECT_EQ(Run(kWanQueries[i].call), (Outcome{0, expected[i]}));
        EXPECT_EQ(Targets(), std::vector<std::string>{kWanQueries[i].page});
    }
}

TEST_F(WanTest, LinkDownReadsFalse) {
    router->Mutate([](RouterState& state) { state.wan_link_up = false; });
    EXPECT_EQ(Run(kWanStatus), (Outcome{0, "false"}));
}

// Each case replaces one line of the router's status page layout (or the
// PPPoE page) and reads one query: the page holds the marker, so the query
// succeeds with whatever the fixed cut yields.
TEST_F(WanTest, FieldShapesReadAsTheCutAndConversionGive) {
    struct Shape {
        const char* what;
        const char* path;
        std::string page;
        QueryCall call;
        std::string outs;
    };
    const Shape shapes[] = {
        {"status 1", kStatusPage, StatusPageWith(kLinkLine, "1"), kWanStatus, "true"},
        {"status 01", kStatusPage, StatusPageWith(kLinkLine, "01"), kWanStatus, "true"},
        {"status 0", kStatusPage, StatusPageWith(kLinkLine, "0"), kWanStatus, "false"},
        {"status 2", kStatusPage, StatusPageWith(kLinkLine, "2"), kWanStatus, "false"},
        {"status -1", kStatusPage, StatusPageWith(kLinkLine, "-1"), kWanStatus, "false"},
        {"status empty", kStatusPage, StatusPageWith(kLinkLine, ""), kWanStatus, "false"},
        {"status letters", kStatusPage, StatusPageWith(kLinkLine, "up"), kWanStatus, "false"},
        {"type 2", kStatusPage, StatusPageWith(kDialModeLine, "2"), kDialMode, "2"},
        {"type -1", kStatusPage, StatusPageWith(kDialModeLine, "-1"), kDialMode, "-1"},
        {"type letters", kStatusPage, StatusPageWith(kDialModeLine, "pppoe"), kDialMode, "0"},
        {"DNS pair", kStatusPage, StatusPageWith(kDnsLine, "0, \"10.1.0.53 , 10.1.0.54\""), kWanDns,
         "10.1.0.53|10.1.0.54"},
        {"DNS second empty", kStatusPage, StatusPageWith(kDnsLine, "0, \"10.1.0.53 , \""), kWanDns,
         "10.1.0.53|"},
        // One address and an empty element: the raw text, the address with
        // both its quotes, holds no comma.
        {"DNS without comma", kStatusPage, StatusPageWith(kDnsLine, "0, \"10.1.0.53\","), kWanDns,
         "|\"10.1.0.53\""},
        {"account pair", kPppoePage, PppoePage("\"acc@isp\"", "\"p&w=1\""), kAccount,
         "acc@isp|p&w=1"},
        {"account empty password", kPppoePage, PppoePage("\"acc@isp\"", "\"\""), kAccount,
         "acc@isp|"},
        // The account element directly followed by an empty one: the raw text
        // "acc@isp" with both quotes holds no comma; the password is the raw
        // text from its fourth character on.
        {"account without comma", kPppoePage, PppoePage("\"acc@isp\",", "\"pw\""), kAccount,
         "|c@isp\""},
        {"account array too short", kPppoePage,
         ScriptPage("", "pppoeInf", {"0", "2", "1480"}, "0 );"), kAccount, "|"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        router->OverridePage(shape.path, shape.page);
        EXPECT_EQ(Run(shape.call), (Outcome{0, shape.outs}));
    }
}

TEST_F(WanTest, StatusPageWithOnlyNineteenCommasGivesFalseStatusAndTheIp) {
    // Lines 0 to 16 carry commas 0 to 18; the "1" after them has no comma on
    // either side, so neither comma 19 nor 20 exists.
    std::vector<std::string> lines = WanLines();
    lines.resize(kLinkLine - 1);
    router->OverridePage(kStatusPage, StatusPage(lines, "1 );"));
    EXPECT_EQ(Run(kWanStatus), (Outcome{0, "false"}));
    EXPECT_EQ(Run(kWanIp), (Outcome{0, "10.1.1.2"}));
}

TEST_F(WanTest, DialModeSendsItsFormAfterTheFiveReadsAndAlwaysReboots) {
    struct Case {
        int mode;
        std::optional<std::string> form;
        int result;
    };
    const Case cases[] = {
        {0, kStaticFormOfDefaults, 0}, {1, kDynamicForm, 0},   {2, kPppoeFormOfDefaults, 0},
        {3, std::nullopt, -1},         {-1, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        StartRouter({});
        std::string message;
        EXPECT_EQ(SetDialMode(c.mode, &message), c.result);
        EXPECT_EQ(Targets(), ReadsThen(c.form));
        EXPECT_EQ(message, "");
        EXPECT_EQ(router->RebootCount(), 1);
        EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
    }
}

TEST_F(WanTest, StaticModeRefusesAnUnsetMaskIpOrGateway) {
    void (*const unset[])(RouterState&) = {
        [](RouterState& state) { state.wan_mask = "0.0.0.0"; },
        [](RouterState& state) { state.wan_ip = "0.0.0.0"; },
        [](RouterState& state) { state.wan_gateway = "0.0.0.0"; },
    };
    const char* const names[] = {"mask", "IP", "gateway"};
    for (size_t i = 0; i < std::size(unset); ++i) {
        SCOPED_TRACE(names[i]);
        StartRouter({});
        router->Mutate(unset[i]);
        std::string message;
        EXPECT_EQ(SetDialMode(0, &message), -1);
        EXPECT_EQ(message, kBadAddressingLine);
        EXPECT_EQ(Targets(), ReadsThen(std::nullopt));
    }
}

// A form built from values that could not be read would overwrite the
// router's settings with empty ones: such a form is never sent, silently.
// A mode that needs nothing from the failed page goes ahead.
TEST_F(WanTest, DialModeSendsNoFormBuiltFromValuesItCouldNotRead) {
    const std::string no_marker =
        "<html>\n<script>\nvar other = new Array(\n1, 2,\n0,0 );\n</script>\n</html>\n";
    struct Case {
        const char* what;
        int mode;
        const char* broken_page;
        bool as_404;  // else served without its marker
        std::optional<std::string> form;
        int result;
    };
    const Case cases[] = {
        {"static, status page 404", 0, kStatusPage, true, std::nullopt, -1},
        {"static, status page without marker", 0, kStatusPage, false, std::nullopt, -1},
        {"PPPoE, PPPoE page 404", 2, kPppoePage, true, std::nullopt, -1},
        {"PPPoE, PPPoE page without marker", 2, kPppoePage, false, std::nullopt, -1},
        {"static, PPPoE page 404", 0, kPppoePage, true, kStaticFormOfDefaults, 0},
        {"PPPoE, status page 404", 2, kStatusPage, true, kPppoeFormOfDefaults, 0},
        {"dynamic, status page 404", 1, kStatusPage, true, kDynamicForm, 0},
        {"dynamic, PPPoE page 404", 1, kPppoePage, true, kDynamicForm, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        if (c.as_404) {
            router->SetFault(c.broken_page, {.kind = Fault::Kind::Status, .status = 404});
        } else {
            router->OverridePage(c.broken_page, no_marker);
        }
        std::string message;
        EXPECT_EQ(SetDialMode(c.mode, &message), c.result);
        EXPECT_EQ(Targets(), ReadsThen(c.form));
        EXPECT_EQ(message, "");
    }
}

// The PPPoE form shares its path with the PPPoE page that mode 2 reads
// first, so its refusal is shown through SetRouteAccount, which reads nothing.
TEST_F(WanTest, RefusedFormGivesFailureAndTheRebootStillFollows) {
    struct Case {
        const char* what;
        const char* form_path;
        int status;
        int (*change)(Plugin&);
        std::vector<std::string> targets;
    };
    const Case cases[] = {
        {"dynamic", kDynamicIpForm, 404,
         [](Plugin& m) { return m.SetRouteDialMode(kAddress, kUser, kPassword, 1); },
         ReadsThen(kDynamicForm)},
        {"static", kStaticIpForm, 401,
         [](Plugin& m) { return m.SetRouteDialMode(kAddress, kUser, kPassword, 0); },
         ReadsThen(kStaticFormOfDefaults)},
        {"account",
         kPppoePage,
         404,
         [](Plugin& m) { return m.SetRouteAccount(kAddress, kUser, kPassword, "new@isp", "pw"); },
         {kPppoeFormHead + "new%40isp&psw=pw" + kPppoeFormTail, kRebootRequest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        router->SetFault(c.form_path, {.kind = Fault::Kind::Status, .status = c.status});
        EXPECT_EQ(c.change(plugin()), -1);
        EXPECT_EQ(Targets(), c.targets);
        const auto requests = router->Requests();
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests[requests.size() - 2].status, c.status);
        EXPECT_EQ(requests.back().status, 200);
        EXPECT_EQ(router->RebootCount(), 1);
    }
}

TEST_F(WanTest, ReadPasswordWithAmpersandTravelsAsOnePswField) {
    router->Mutate([](RouterState& state) { state.pppoe_password = "pa&ss=1"; });
    std::string message;
    EXPECT_EQ(SetDialMode(2, &message), 0);
    EXPECT_EQ(Targets(), ReadsThen(kPppoeFormHead + "user%40isp&psw=pa%26ss%3D1" + kPppoeFormTail));
    EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
    EXPECT_EQ(router->State().pppoe_password, "pa&ss=1");
}

TEST_F(WanTest, AccountIsSentPercentEncodedByteForByteThenTheRouterReboots) {
    struct Case {
        const char* what;
        const char* account;
        const char* password;
        const char* encoded;  // "acc=...&psw=..." as it must travel
    };
    const Case cases[] = {
        {"spaces", "user name", "pass word", "user%20name&psw=pass%20word"},
        {"plus signs", "a+b", "p+w", "a%2Bb&psw=p%2Bw"},
        {"ampersands", "a&b", "p&w=x", "a%26b&psw=p%26w%3Dx"},
        {"non-ASCII bytes", "\xD5\xC5\xC8\xFD@isp", "\xC3\xDC\xC2\xEB",
         "%D5%C5%C8%FD%40isp&psw=%C3%DC%C2%EB"},
        {"unreserved and reserved", "Az09-_.~", "%/?#", "Az09-_.~&psw=%25%2F%3F%23"},
        {"null pointers", nullptr, nullptr, "&psw="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(plugin().SetRouteAccount(kAddress, kUser, kPassword, c.account, c.password), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(Targets(), (std::vector<std::string>{kPppoeFormHead + c.encoded + kPppoeFormTail,
                                                       kRebootRequest}));
        const RouterState state = router->State();
        EXPECT_EQ(state.pppoe_account, c.account ? c.account : "");
        EXPECT_EQ(state.pppoe_password, c.password ? c.password : "");
        EXPECT_EQ(state.wan_type, 2);
        EXPECT_EQ(router->RebootCount(), 1);
    }
}

TEST_F(WanTest, AccountWithRejectedCredentialsFailsAndStillSendsTheReboot) {
    EXPECT_EQ(plugin().SetRouteAccount(kAddress, kUser, "wrong", "new@isp", "pw"), -1);
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{kPppoeFormHead + "new%40isp&psw=pw" + kPppoeFormTail,
                                        kRebootRequest}));
    for (const auto& request : router->Requests()) EXPECT_EQ(request.status, 401) << request.target;
    EXPECT_EQ(router->State().pppoe_account, "user@isp");
}

TEST_F(WanTest, WhatIsWrittenReadsBack) {
    EXPECT_EQ(plugin().SetRouteAccount(kAddress, kUser, kPassword, "new@isp", "s3cr&t"), 0);
    EXPECT_EQ(Run(kAccount), (Outcome{0, "new@isp|s3cr&t"}));
    EXPECT_EQ(Run(kDialMode), (Outcome{0, "2"}));

    // Static keeps the addressing the router reports; the router numbers
    // static 1 and dynamic 0.
    std::string message;
    EXPECT_EQ(SetDialMode(0, &message), 0);
    EXPECT_EQ(Run(kDialMode), (Outcome{0, "1"}));
    EXPECT_EQ(Run(kWanIp), (Outcome{0, "100.64.10.2"}));
    EXPECT_EQ(Run(kWanMask), (Outcome{0, "255.255.255.0"}));
    EXPECT_EQ(Run(kWanGateway), (Outcome{0, "100.64.10.1"}));
    EXPECT_EQ(Run(kWanDns), (Outcome{0, "100.64.0.53|100.64.0.54"}));

    EXPECT_EQ(SetDialMode(1, &message), 0);
    EXPECT_EQ(Run(kDialMode), (Outcome{0, "0"}));

    // PPPoE again, with the account written above.
    EXPECT_EQ(SetDialMode(2, &message), 0);
    EXPECT_EQ(Run(kDialMode), (Outcome{0, "2"}));
    EXPECT_EQ(Run(kAccount), (Outcome{0, "new@isp|s3cr&t"}));
}

}  // namespace
}  // namespace wr745n::testing
