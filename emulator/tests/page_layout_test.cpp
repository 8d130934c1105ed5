// Where every page puts its fields, checked with the module's comma counting
// on the page text the module derives from the body.
#include <gtest/gtest.h>

#include "comma_scan.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator::testing {
namespace {

// Renders pages straight from the emulator, without starting it, and checks that each value sits
// where the module's scan will look for it. A Field names a page, an array in it and a range of
// commas; Cut turns the page into the module's text and takes that range out. The expected strings
// therefore include line breaks and quotes the cut leaves in. State changes made through Mutate
// appear in the next rendering. Host and log lists are read with helpers of their own.
struct Field {
    const char* page;
    const char* marker;
    // start and end are comma positions after the marker. The results below fit a cut that begins
    // lead characters after the first comma and is trail characters shorter than the distance
    // between the two. For a quoted value on its own line, 4 skips the comma, \r, \n and the
    // opening quote, and 5 also drops the closing quote.
    int start, end, lead, trail;
};

std::string Cut(const Emulator& emulator, const Field& field) {
    auto body = emulator.RenderPage(field.page);
    // A missing page or marker becomes a readable string, so the comparison fails with a clear
    // message instead of reading an empty optional.
    if (!body) return "<no page>";
    return CutField(ModulePageText(*body), field.marker, field.start, field.end, field.lead,
                    field.trail)
        .value_or("<no marker>");
}

// The markers have no spaces because they are searched in the module's text, which has lost them.
constexpr Field kFirmware{"/userRpm/StatusRpm.htm", "varstatusPara=newArray", 4, 5, 4, 5};
constexpr Field kHardware{"/userRpm/StatusRpm.htm", "varstatusPara=newArray", 5, 6, 4, 5};
constexpr Field kWanIp{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 1, 2, 4, 5};
// Numbers have no quotes, so 1 and 1 drop just the comma and the line break stays in the result,
// as in "\r\n2".
constexpr Field kWanType{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 2, 3, 1, 1};
constexpr Field kWanMask{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 3, 4, 4, 5};
constexpr Field kWanGateway{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 6, 7, 4, 5};
// Spans two comma steps, because both DNS addresses share one quoted string with a comma inside
// it.
constexpr Field kWanDns{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 10, 12, 1, 2};
constexpr Field kWanLink{"/userRpm/StatusRpm.htm", "varwanPara=newArray", 19, 20, 1, 1};

TEST(PageLayout, StatusPageVersionsAndWanFields) {
    // The state is given through the options here, before the emulator exists; Mutate changes it
    // afterwards.
    RouterOptions router;
    router.state.wan_type = 2;
    router.state.wan_link_up = false;
    EmulatorOptions options;
    options.routers = {router};
    Emulator emulator(options);

    EXPECT_EQ(Cut(emulator, kFirmware), "3.13.2Build130415Rel.51342n");
    EXPECT_EQ(Cut(emulator, kHardware), "WR745Nv100000000");
    EXPECT_EQ(Cut(emulator, kWanIp), "100.64.10.2");
    EXPECT_EQ(Cut(emulator, kWanType), "\r\n2");
    EXPECT_EQ(Cut(emulator, kWanMask), "255.255.255.0");
    EXPECT_EQ(Cut(emulator, kWanGateway), "100.64.10.1");
    EXPECT_EQ(Cut(emulator, kWanDns), "\"100.64.0.53,100.64.0.54");
    EXPECT_EQ(Cut(emulator, kWanLink), "\r\n0");

    emulator.Mutate([](RouterState& state) { state.wan_link_up = true; });
    EXPECT_EQ(Cut(emulator, kWanLink), "\r\n1");
}

// The emulator sends bare line feeds. The \r\n in the other tests appears only once ModulePageText
// has processed the page.
TEST(PageLayout, PagesAreGbkWithLfLineEnds) {
    Emulator emulator;
    auto status = emulator.RenderPage("/userRpm/StatusRpm.htm");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->find('\r'), std::string::npos);
    EXPECT_NE(status->find("var statusPara = new Array(\n"), std::string::npos);
    EXPECT_NE(status->find("charset=gb2312"), std::string::npos);
    EXPECT_EQ(status->find("utf-8"), std::string::npos);
    EXPECT_EQ(status->find("UTF-8"), std::string::npos);
    EXPECT_NE(status->find("\xD4\xCB\xD0\xD0\xD7\xB4\xCC\xAC"),
              std::string::npos);  // running status

    // Switches both the declared character set and the bytes: the same label takes 8 bytes in GBK
    // and 12 in UTF-8.
    emulator.SetPageUtf8("/userRpm/StatusRpm.htm", true);
    auto utf8 = emulator.RenderPage("/userRpm/StatusRpm.htm");
    ASSERT_TRUE(utf8);
    EXPECT_NE(utf8->find("charset=utf-8"), std::string::npos);
    EXPECT_NE(utf8->find("\xE8\xBF\x90\xE8\xA1\x8C\xE7\x8A\xB6\xE6\x80\x81"), std::string::npos);
    // The encoding must not move the fields, so the same comma positions still find the version.
    EXPECT_EQ(Cut(emulator, kFirmware), "3.13.2Build130415Rel.51342n");
}

}  // namespace
}  // namespace wr745n::emulator::testing

namespace wr745n::emulator::testing {
namespace {

constexpr Field kSsid{"/userRpm/WlanNetworkRpm.htm", "varwlanPara=newArray", 2, 3, 4, 5};
constexpr Field kWifiOn{"/userRpm/WlanNetworkRpm.htm", "varwlanPara=newArray", 7, 8, 1, 1};
constexpr Field kChannel{"/userRpm/WlanNetworkRpm.htm", "varwlanPara=newArray", 9, 10, 1, 1};
// Position 0 is the start of the array and not a comma; the lead of 1 then skips the opening
// parenthesis.
constexpr Field kSecuritySwitch{"/userRpm/WlanSecurityRpm.htm", "varwlanPara=newArray", 0, 1, 1, 1};
constexpr Field kSecurityType{"/userRpm/WlanSecurityRpm.htm", "varwlanPara=newArray", 1, 2, 1, 1};
constexpr Field kPskOption{"/userRpm/WlanSecurityRpm.htm", "varwlanPara=newArray", 2, 3, 1, 1};
constexpr Field kPassphrase{"/userRpm/WlanSecurityRpm.htm", "varwlanPara=newArray", 8, 9, 4, 5};
// Covers two array entries in one cut. A lead of 3 stops before the opening quote, so that quote
// stays in the result.
constexpr Field kPppoeAccount{"/userRpm/PPPoECfgRpm.htm", "varpppoeInf=newArray", 6, 8, 3, 4};

TEST(PageLayout, WirelessNetworkFields) {
    Emulator emulator;
    emulator.Mutate([](RouterState& state) {
        state.ssid = "Guest Net";
        state.channel = 11;
        state.wifi_enabled = false;
    });
    // The space is lost in the module's text, not in the stored name.
    EXPECT_EQ(Cut(emulator, kSsid), "GuestNet");
    EXPECT_EQ(Cut(emulator, kWifiOn), "\r\n0");
    EXPECT_EQ(Cut(emulator, kChannel), "\r\n11");
    emulator.Mutate([](RouterState& state) { state.wifi_enabled = true; });
    EXPECT_EQ(Cut(emulator, kWifiOn), "\r\n1");
}

// Modes 2, 3 and 4 share type 3 and differ only in the last digit of the option: 331, 332 and 333.
// Mode 0 also shows type 3, so only the switch tells that security is off.
TEST(PageLayout, WirelessSecurityFieldsPerMode) {
    struct Case {
        int mode;
        const char* security_switch;
        const char* type;
        const char* option;
    };
    const Case cases[] = {
        {0, "\r\n0", "\r\n3", "\r\n333"}, {1, "\r\n1", "\r\n1", "\r\n333"},
        {2, "\r\n1", "\r\n3", "\r\n331"}, {3, "\r\n1", "\r\n3", "\r\n332"},
        {4, "\r\n1", "\r\n3", "\r\n333"}, {7, "\r\n1", "\r\n2", "\r\n333"},
    };
    Emulator emulator;
    for (const auto& c : cases) {
        emulator.Mutate([&](RouterState& state) { state.encryption_mode = c.mode; });
        EXPECT_EQ(Cut(emulator, kSecuritySwitch), c.security_switch) << c.mode;
        EXPECT_EQ(Cut(emulator, kSecurityType), c.type) << c.mode;
        EXPECT_EQ(Cut(emulator, kPskOption), c.option) << c.mode;
        // The passphrase stays on the page in each of these modes, even with security off.
        EXPECT_EQ(Cut(emulator, kPassphrase), "correct-horse") << c.mode;
    }
}

// The two values come out as one string, with the quotes, comma and line break between them.
TEST(PageLayout, PppoeAccountAndPasswordOnLinesOfTheirOwn) {
    Emulator emulator;
    EXPECT_EQ(Cut(emulator, kPppoeAccount), "\"user@isp\",\r\n\"isp-secret");
}

TEST(PageLayout, HostListCarriesEveryClientInOrder) {
    Emulator emulator;
    emulator.Mutate([](RouterState& state) {
        // The last value decides whether a client is on the station page; the printer has false
        // and is missing there.
        state.clients = {{"laptop one", "00-1A-2B-3C-4D-01", "192.168.1.100", "01:00:00", true},
                         {"printer", "00-1A-2B-3C-4D-02", "192.168.1.101", "Permanent", false},
                         {"phone", "00-1A-2B-3C-4D-03", "192.168.1.102", "00:30:00", true}};
    });
    auto list = emulator.RenderPage("/userRpm/AssignedIpAddrListRpm.htm");
    ASSERT_TRUE(list);
    EXPECT_NE(list->find("var DHCPDynList = new Array(\n"), std::string::npos);
    // The list page shows all three clients whatever that value is, in the order of the state.
    EXPECT_EQ(HostsFromListPage(ModulePageText(*list)),
              (std::vector<ListedHost>{{"laptopone", "00-1A-2B-3C-4D-01", "192.168.1.100"},
                                       {"printer", "00-1A-2B-3C-4D-02", "192.168.1.101"},
                                       {"phone", "00-1A-2B-3C-4D-03", "192.168.1.102"}}));

    auto stations = emulator.RenderPage("/userRpm/WlanStationRpm.htm");
    ASSERT_TRUE(stations);
    EXPECT_NE(stations->find("00-1A-2B-3C-4D-01"), std::string::npos);
    EXPECT_EQ(stations->find("00-1A-2B-3C-4D-02"), std::string::npos);
    EXPECT_NE(stations->find("00-1A-2B-3C-4D-03"), std::string::npos);

    emulator.Mutate([](RouterState& state) { state.clients.clear(); });
    // With no clients the page still exists, and reading it gives an empty list.
    EXPECT_TRUE(HostsFromListPage(
                    ModulePageText(*emulator.RenderPage("/userRpm/AssignedIpAddrListRpm.htm")))
                    .empty());
}

TEST(PageLayout, LogEntriesOnePerLine) {
    Emulator emulator;
    emulator.Mutate([](RouterState& state) {
        state.log = {"DHCP INFO lease given", "SYSTEM NOTICE up"};
    });
    // Each entry ends with a comma and a line break, the last one included.
    EXPECT_EQ(LogTextFromPage(ModulePageText(*emulator.RenderPage("/userRpm/SystemLogRpm.htm"))),
              "\r\n\"DHCPINFOleasegiven\",\r\n\"SYSTEMNOTICEup\",\r\n");
    emulator.Mutate([](RouterState& state) { state.log.clear(); });
    // An empty log still leaves the line break after the opening parenthesis, so the text is
    // "\r\n" and not empty.
    EXPECT_EQ(LogTextFromPage(ModulePageText(*emulator.RenderPage("/userRpm/SystemLogRpm.htm"))),
              "\r\n");
}

}  // namespace
}  // namespace wr745n::emulator::testing
