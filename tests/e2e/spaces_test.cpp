// The network name, the passphrase and the PPPoE account and password come
// back as the router holds them, spaces included, and the changes that send
// them back keep them; every other text still loses its spaces.
#include <functional>
#include <string>
#include <vector>

#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::RouterState;

// One value serves both as what the router is given and as what the module reads back. The
// defaulted comparison checks the four texts together, so a text that lands in the wrong field
// fails the case.
struct HeldTexts {
    std::string ssid;
    std::string passphrase;
    std::string account;
    std::string password;
    bool operator==(const HeldTexts&) const = default;
};

class SpacesTest : public RouterTest {
protected:
    // Writes straight into the emulator's state instead of going through the module's forms, so a
    // reading test does not depend on the forms being right.
    void Hold(const HeldTexts& texts) {
        router->Mutate([&](RouterState& state) {
            state.ssid = texts.ssid;
            state.passphrase = texts.passphrase;
            state.pppoe_account = texts.account;
            state.pppoe_password = texts.password;
        });
    }

    // The four texts through their three exports, each of which must succeed.
    HeldTexts Read() {
        // The texts start as "old" so that an export that returns 0 without writing its text is
        // told apart from one that writes an empty text, which some cases expect.
        HeldTexts read{"old", "old", "old", "old"};
        EXPECT_EQ(plugin().GetWifiSSID(kAddress, kUser, kPassword, &read.ssid), 0);
        EXPECT_EQ(plugin().GetWifiPasswd(kAddress, kUser, kPassword, &read.passphrase), 0);
        // Account and password come from one call, so a full read costs three requests, not four:
        // the network page, the security page and then the PPPoE page.
        EXPECT_EQ(
            plugin().GetRouteAccount(kAddress, kUser, kPassword, &read.account, &read.password), 0);
        return read;
    }

    // Replaces one page for the length of a read. The texts of the other two pages still come from
    // the emulator's state, so a case also shows that they are unaffected.
    HeldTexts ReadBeside(const std::string& page, const std::string& body) {
        router->OverridePage(page, body);
        const HeldTexts read = Read();
        router->ClearFaults();
        return read;
    }
};

TEST_F(SpacesTest, TheFiveTextsComeBackAsTheRouterHoldsThem) {
    struct Case {
        const char* what;
        HeldTexts held;
        bool utf8_pages = false;
    };
    // The GBK bytes are expected back unchanged even where the pages are served in UTF-8, so the
    // module has to convert such a page back before it hands out the text.
    const Case cases[] = {
        {"inner spaces", {"Cafe Guest", "pass phrase 1", "my user", "p w&d"}},
        {"leading and trailing", {"  Lab", "key  ", " a@isp ", "   pw"}},
        {"runs of spaces", {"a   b", "k  e  y", "x    y", "p  w"}},
        {"nothing but spaces", {"  ", " ", "   ", "    "}},
        {"no spaces", {"Office", "correct-horse", "user@isp", "isp-secret"}},
        {"GBK text with spaces",
         {"\xCE\xDE\xCF\xDF \xCD\xF8", " \xB0\xA1", "\xD3\xC3 \xBB\xA7", "m\xC3\xDC \xC2\xEB"}},
        {"pages in UTF-8",
         {" \xCE\xDE\xCF\xDF \xCD\xF8 ", "k \xB0\xA1 ", "\xD3\xC3 \xBB\xA7@isp", "  \xC3\xDC"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        for (const char* page : {kNetworkPage, kSecurityPage, kPppoePage}) {
            router->SetPageUtf8(page, c.utf8_pages);
        }
        Hold(c.held);
        EXPECT_EQ(Read(), c.held);
        EXPECT_EQ(Targets(), (std::vector<std::string>{kNetworkPage, kSecurityPage, kPppoePage}));
    }
}

TEST_F(SpacesTest, TheValueIsWhatStandsBetweenTheCharactersThatBoundItsCut) {
    // The cut is the one the page text gives; only the bytes between its
    // bounding characters come back, spaces and all.
    const std::string wlan = "<script>\nvar wlanPara = new Array(\n1,\n\"x\",\n101,\n";
    // Both prefixes stop right after the comma that precedes the text under test: three elements
    // before the name, seven before the account. A case appends its own text and must supply the
    // comma that ends it.
    const std::string pppoe =
        "<script>\nvar pppoeInf = new Array(\n0,\n2,\n1480,\n100,\n0,\n15,\n1,\n";
    struct Case {
        const char* what;
        const char* page;
        std::string body;
        HeldTexts read;  // what reads from the replaced page; the others come from the router
    };
    const HeldTexts router_texts{"Office", "correct-horse", "user@isp", "isp-secret"};
    // The cut is counted without spaces: three characters fall away in front (CR, LF and the
    // opening quote) and one behind. The result is then what stands between those bounds in the
    // spaced text. With "O f, fice" the element ends at the inner comma, the f is the character
    // lost behind, and "O " remains. Without the line end, the three lost in front are the quote,
    // a and b, so "ab c d" gives " c d". In the last case the password's place falls on the
    // closing 0, which leaves nothing.
    const Case cases[] = {
        {"spaces around the quotes stay outside",
         kNetworkPage,
         wlan + "   \"  Cafe  Guest \"   ,\n0,0 );\n",
         {"  Cafe  Guest ", "correct-horse", "user@isp", "isp-secret"}},
        {"a comma in the name: the cut up to it, less one character, and the space after",
         kNetworkPage,
         wlan + "\"O f, fice\",\n0,0 );\n",
         {"O ", "correct-horse", "user@isp", "isp-secret"}},
        {"a name on its comma's line loses two characters; the space after them is its own",
         kNetworkPage,
         wlan.substr(0, wlan.size() - 1) + "\"ab c d\",\n0,0 );\n",
         {" c d", "correct-horse", "user@isp", "isp-secret"}},
        {"an array that ends before the name's end comma: the name stays empty",
         kNetworkPage,
         "var wlanPara = new Array(\n1,\n\" a \" );\n",
         {"", "correct-horse", "user@isp", "isp-secret"}},
        {"account and password of nothing but spaces",
         kPppoePage,
         pppoe + "\"   \",\n\"  \",\n\"0.0.0.0\",\n0,0 );\n",
         {"Office", "correct-horse", "   ", "  "}},
        {"an account line without its comma: the name runs on to the password's end",
         kPppoePage,
         pppoe + "\"a b\" \n\" p w \",\n0,0 );\n",
         {"Office", "correct-horse", "a b\" \r\n\" p w ", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        Hold(router_texts);
        EXPECT_EQ(ReadBeside(c.page, c.body), c.read);
    }
}

TEST_F(SpacesTest, ChangesSendTheTextsBackAsTheRouterHoldsThem) {
    const HeldTexts held{"  My Office ", "pass phrase", " my user ", "p w "};
    const std::string name = "%20%20My%20Office%20";
    const std::string network_tail =
        "&mode=5&chanWidth=2&ap=1&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
        "&keytext=&Save=%B1%A3+%B4%E6";
    // Differs from the tail above only in lacking ap=1: the radio is switched off by leaving the
    // field out, not by sending another value.
    const std::string off_tail =
        "&mode=5&chanWidth=2&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1"
        "&keytext=&Save=%B1%A3+%B4%E6";
    const std::string pppoe_form =
        std::string(kPppoePage) + "?wan=0&wantype=2&acc=%20my%20user%20&psw=p%20w%20" +
        "&confirm=moonbeam&specialDial=100&SecType=0&sta_ip=0.0.0.0&sta_mask=0.0.0.0&linktype=1"
        "&waittime=15&Save=%B1%A3+%B4%E6";
    struct Case {
        const char* what;
        std::function<int()> change;
        std::vector<std::string> requests;
    };
    // Both wireless changes read the network page twice, once for each value they need. Switching
    // sends no reboot, while a new channel does. The connection type change makes five reads
    // before its form, and its account and password come from the fourth.
    const Case cases[] = {
        {"a new channel",
         [] { return plugin().SetWifiChannel(kAddress, kUser, kPassword, 11); },
         {kNetworkPage, kNetworkPage,
          std::string(kNetworkPage) + "?ssid1=" + name + "&channel=11" + network_tail,
          kRebootRequest}},
        {"switching off",
         [] { return plugin().SetWifiEnable(kAddress, kUser, kPassword, false); },
         {kNetworkPage, kNetworkPage,
          std::string(kNetworkPage) + "?ssid1=" + name + "&channel=6" + off_tail}},
        {"PPPoE as the connection type",
         [] { return plugin().SetRouteDialMode(kAddress, kUser, kPassword, 2); },
         {kStatusPage, kStatusPage, kStatusPage, kPppoePage, kStatusPage, pppoe_form,
          kRebootRequest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        Hold(held);
        router->ClearRequests();
        EXPECT_EQ(c.change(), 0);
        // The requests are compared before Read() is called, because Read() adds three of its own
        // to the list.
        EXPECT_EQ(Targets(), c.requests);
        EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
        // What the router holds is what it held: no change renamed anything.
        EXPECT_EQ(Read(), held);
    }
}

TEST_F(SpacesTest, EveryOtherTextStillLosesItsSpaces) {
    router->Mutate([](RouterState& state) {
        state.firmware = "3.13.2 Build 130415";
        state.wan_ip = " 10.0.0.2 ";
        state.log = {"1st day 00:01:00 WAN up"};
    });
    std::string firmware, ip, log;
    EXPECT_EQ(plugin().GetSoftwareVersion(kAddress, kUser, kPassword, &firmware), 0);
    EXPECT_EQ(plugin().GetRouteWanIp(kAddress, kUser, kPassword, &ip), 0);
    EXPECT_EQ(plugin().GetLog(kAddress, kUser, kPassword, &log), 0);
    EXPECT_EQ(firmware, "3.13.2Build130415");
    EXPECT_EQ(ip, "10.0.0.2");
    EXPECT_EQ(log.find(' '), std::string::npos);
    // Finding the joined line matters as much as finding no space: an empty log would pass the
    // check above.
    EXPECT_NE(log.find("1stday00:01:00WANup"), std::string::npos);
}

}  // namespace
}  // namespace wr745n::testing
