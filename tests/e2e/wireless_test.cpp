// Wireless queries, the network form and the security form against the
// emulated router: what is read, which requests go out in which order, the
// refusals, and that a write is read back.
#include <functional>

#include "router_paths.h"
#include "router_test.h"
#include "scripted_router.h"

namespace wr745n::testing {
namespace {

using emulator::Fault;
using emulator::RouterState;

// Builds the request a network change must send, compared as a whole string, so field order counts
// too. The name must already be percent-encoded, and the channel is written as a plain decimal, so
// -1 gives "&channel=-1". On and off differ in one field: ap=1 is present for on and absent for
// off.
std::string NetworkForm(const std::string& encoded_name, int channel, bool on) {
    return std::string(kNetworkPage) + "?ssid1=" + encoded_name +
           "&channel=" + std::to_string(channel) +
           (on ? "&mode=5&chanWidth=2&ap=1&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&"
                 "authtype=1"
                 "&keytext=&Save=%B1%A3+%B4%E6"
               : "&mode=5&chanWidth=2&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype="
                 "1"
                 "&keytext=&Save=%B1%A3+%B4%E6");
}

// The request for mode 0. It has no place for a key, so a key given along with mode 0 cannot reach
// the router.
const std::string kNoSecurityForm =
    std::string(kSecurityPage) +
    "?secType=0&pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400"
    "&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret=&intervalWpa=0&wepSecOpt=3"
    "&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3=&length3=0&key4=&length4=0"
    "&Save=%B1%A3+%B4%E6";

// Here secType stands after intervalWpa, while the other two security forms begin with it. The
// requests are compared as text, so the three forms cannot be merged into one field order without
// failing the tests.
std::string WepForm(const std::string& encoded_key) {
    return std::string(kSecurityPage) +
           "?pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400&wpaSecOpt=3"
           "&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret=&intervalWpa=0&secType=1&wepSecOpt="
           "3"
           "&keytype=1&keynum=1&key1=" +
           encoded_key +
           "&length1=5&key2=&length2=0&key3=&length3=0&key4=&length4=0&Save=%B1%A3+%B4%E6";
}

// The option is the router's number for the variant and runs one below the module's mode: modes 2,
// 3 and 4 send pskSecOpt 1, 2 and 3. The key must already be percent-encoded.
std::string PskForm(int option, const std::string& encoded_key) {
    return std::string(kSecurityPage) + "?secType=3&pskSecOpt=" + std::to_string(option) +
           "&pskCipher=3&pskSecret=" + encoded_key +
           "&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret="
           "&intervalWpa=0&wepSecOpt=3&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3="
           "&length3=0&key4=&length4=0&Save=%B1%A3+%B4%E6";
}

// The refusals as standard error shows them, in UTF-8: "wireless is not
// enabled!" and "encryption is not switched on, no password needs to be set".
constexpr char kWirelessOffLine[] =
    "\xE6\x97\xA0\xE7\xBA\xBF\xE6\x9C\xAA\xE5\x90\xAF\xE7\x94\xA8\xEF\xBC\x81\n";
// A password change prints this line for three different states: security switched off, a security
// type that yields no mode, and a security page that could not be read.
constexpr char kNoEncryptionLine[] =
    "\xE6\x9C\xAA\xE5\xBC\x80\xE5\x90\xAF\xE5\x8A\xA0\xE5\xAF\x86\xE6\x9C\x8D\xE5\x8A\xA1\xEF\xBC"
    "\x8C"
    "\xE6\x97\xA0\xE9\x9C\x80\xE8\xAE\xBE\xE7\xBD\xAE\xE5\xAF\x86\xE7\xA0\x81\n";

// A wireless array as the router writes it: the declaration with spaces,
// one element per line, LF line ends.
std::string WlanPage(const std::vector<std::string>& elements) {
    // The network page and the security page both declare their array as wlanPara, so one builder
    // serves both. Each element gets its own comma and line, which puts element n between commas n
    // and n + 1. An element that contains a comma therefore moves everything after it.
    std::string page = "<html><script>\nvar wlanPara = new Array(\n";
    for (const auto& element : elements) page += element + ",\n";
    return page + "0,0 );\n</script></html>\n";
}

// Network array: element 3 the name, 8 the on/off flag, 10 the channel;
// element 7 (broadcast) reads 1 and element 9 (bridge) reads 0.
std::string NetworkPage(const std::string& name, const std::string& flag,
                        const std::string& channel) {
    // The name is passed with its quotes, the flag and the channel bare. The fixed 1 and 0 around
    // the flag are what a query returns when a comma in the name shifts the fields by one.
    return WlanPage({"1", "\"00-1A-2B-00-00-03\"", "101", name, "\"\"", "5", "2", "1", flag, "0",
                     channel, "13"});
}

// Security array: element 1 the switch, 2 the type, 3 the key options,
// 9 the passphrase.
std::string SecurityPage(const std::string& on, const std::string& type, const std::string& options,
                         const std::string& passphrase = "\"secret-key\"") {
    // The options text is inserted as given, so a case may pass a bare number such as 331 or a
    // quoted text holding several codes.
    return WlanPage({"1", on, type, options, "3", "86400", "3", "1", "1812", passphrase, "\"\""});
}

// Runs the call with standard error captured and returns what it printed. Captures cannot be
// nested in googletest, so the call passed in must not capture standard error itself. Its result
// has to leave through a variable captured by reference.
std::string StderrOf(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    run();
    return ::testing::internal::GetCapturedStderr();
}

using WirelessTest = RouterTest;

// ---- Queries -------------------------------------------------------------

struct Wireless {
    bool enabled = false;
    std::string ssid;
    int channel = 0;
    // The module's numbering: 0 is no security, 1 is WEP, and 2 to 4 are a pre-shared key with the
    // router's options 1 to 3.
    int mode = 0;
    std::string passphrase;
};

// Runs all five queries, each of which must give `result`.
Wireless QueryAll(Plugin& plugin, const std::string& address, const std::string& password,
                  int result, Wireless start) {
    // The struct arrives by value filled with the caller's start values and goes back with
    // whatever the queries left in it, so an output that was not written still shows its start
    // value. The calls run in a fixed order, three on the network page and then two on the
    // security page, and the request list is checked against that order. The parameter hides the
    // plugin() function inside this body.
    EXPECT_EQ(plugin.IsWifiEnable(address, kUser, password, &start.enabled), result);
    EXPECT_EQ(plugin.GetWifiSSID(address, kUser, password, &start.ssid), result);
    EXPECT_EQ(plugin.GetWifiChannel(address, kUser, password, &start.channel), result);
    EXPECT_EQ(plugin.GetWifiEncry(address, kUser, password, &start.mode), result);
    EXPECT_EQ(plugin.GetWifiPasswd(address, kUser, password, &start.passphrase), result);
    return start;
}

TEST_F(WirelessTest, QueriesReadTheRoutersSettingsWithOneRequestEach) {
    struct Case {
        const char* what;
        bool enabled;
        std::string ssid;
        int channel;
        int mode;
        std::string passphrase;
        Wireless expected;
    };
    // The cases run against the same emulated router, one after the other, so each sets all five
    // values anew. The last fields repeat the first five as the expected reading: nothing is
    // trimmed, converted or reordered on the way.
    const Case cases[] = {
        {"on, pre-shared key option 3",
         true,
         "Office",
         6,
         4,
         "correct-horse",
         {true, "Office", 6, 4, "correct-horse"}},
        {"off, spaces in name and passphrase",
         false,
         "Home Net 2",
         1,
         2,
         "pass phrase 1",
         {false, "Home Net 2", 1, 2, "pass phrase 1"}},
        {"pre-shared key option 2",
         true,
         "Lab",
         13,
         3,
         "12345678",
         {true, "Lab", 13, 3, "12345678"}},
        {"WEP", true, "Old", 11, 1, "unused-pass", {true, "Old", 11, 1, "unused-pass"}},
        {"no security", true, "Open", 0, 0, "", {true, "Open", 0, 0, ""}},
        {"non-ASCII name",
         true,
         "\xCE\xDE\xCF\xDF-1",
         3,
         4,
         "k\xB0\xA1key1",
         {true, "\xCE\xDE\xCF\xDF-1", 3, 4, "k\xB0\xA1key1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->ClearRequests();
        router->Mutate([&](RouterState& state) {
            state.wifi_enabled = c.enabled;
            state.ssid = c.ssid;
            state.channel = c.channel;
            state.encryption_mode = c.mode;
            state.passphrase = c.passphrase;
        });
        // The start values differ from the expected ones in each case: the flag is inverted, and
        // -5 and "old" occur in no case. A query that returned 0 without writing would be noticed
        // even where 0 or an empty text is expected.
        const Wireless read =
            QueryAll(plugin(), kAddress, kPassword, 0, {!c.enabled, "old", -5, -5, "old"});
        EXPECT_EQ(read.enabled, c.expected.enabled);
        EXPECT_EQ(read.ssid, c.expected.ssid);
        EXPECT_EQ(read.channel, c.expected.channel);
        EXPECT_EQ(read.mode, c.expected.mode);
        EXPECT_EQ(read.passphrase, c.expected.passphrase);
        // Five queries make five requests although they need only two pages, so nothing is kept
        // from one query to the next.
        EXPECT_EQ(Targets(), (std::vector<std::string>{kNetworkPage, kNetworkPage, kNetworkPage,
                                                       kSecurityPage, kSecurityPage}));
    }
}

TEST_F(WirelessTest, OnOffFlagIsTrueExactlyWhenItReadsOne) {
    // The flag is read as a number from its leading characters and then compared with 1. So "01",
    // "+1" and "1x" all give 1 and count as on, "on" and the empty text give 0, and "11" gives 11,
    // which is not 1.
    const std::pair<std::string, bool> cases[] = {
        {"1", true},  {"01", true}, {"+1", true},  {"1x", true},  {"0", false},
        {"2", false}, {"", false},  {"on", false}, {"-1", false}, {"11", false},
    };
    for (const auto& [flag, expected] : cases) {
        SCOPED_TRACE("flag \"" + flag + "\"");
        router->OverridePage(kNetworkPage, NetworkPage("\"Office\"", flag, "6"));
        // Starting from the opposite value makes the check fail if the query leaves the flag
        // unwritten.
        bool enabled = !expected;
        EXPECT_EQ(plugin().IsWifiEnable(kAddress, kUser, kPassword, &enabled), 0);
        EXPECT_EQ(enabled, expected);
    }
}

TEST_F(WirelessTest, CommaInTheNameShiftsEveryLaterNetworkField) {
    // The flag 0 and the channel 6 differ from their neighbours, so a reading of true and 0 can
    // only come from the shifted elements. The name's element ends at the inner comma as "Of with
    // its opening quote; the last character is dropped as if it were the closing quote, which
    // leaves O.
    router->OverridePage(kNetworkPage, NetworkPage("\"Of,fice\"", "0", "6"));
    bool enabled = false;
    std::string ssid;
    int channel = -5;
    EXPECT_EQ(plugin().IsWifiEnable(kAddress, kUser, kPassword, &enabled), 0);
    EXPECT_EQ(plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid), 0);
    EXPECT_EQ(plugin().GetWifiChannel(kAddress, kUser, kPassword, &channel), 0);
    EXPECT_EQ(ssid, "O");   // up to the comma, less the character before it
    EXPECT_TRUE(enabled);   // element 7 (broadcast) instead of the flag
    EXPECT_EQ(channel, 0);  // element 9 (bridge) instead of the channel
}

TEST_F(WirelessTest, EncryptionModeFollowsSwitchTypeAndKeyOptions) {
    constexpr int kUntouched = 77;
    // A value outside the modes 0 to 4. Where a case expects it, the query succeeded but left the
    // caller's variable alone, so a caller has to set its own start value to recognise this.
    struct Case {
        const char* what;
        std::string page;
        int mode;
    };
    // The later code is the higher one, not the one further on in the text: "332 331" gives mode
    // 3, and "331 333" gives 4. The switch is looked at before type and options, so 0 there gives
    // mode 0 even beside type 3 and 333. In the last case the switch has no comma after it, is not
    // found, and also gives mode 0.
    const Case cases[] = {
        {"switch 0 wins over everything", SecurityPage("0", "3", "333"), 0},
        {"WEP", SecurityPage("1", "1", "333"), 1},
        {"option 331", SecurityPage("1", "3", "331"), 2},
        {"option 332", SecurityPage("1", "3", "332"), 3},
        {"option 333", SecurityPage("1", "3", "333"), 4},
        {"331 and 333: the later code wins", SecurityPage("1", "3", "\"331 333\""), 4},
        {"331 and 332: the later code wins", SecurityPage("1", "3", "\"332 331\""), 3},
        {"any switch but 0 counts", SecurityPage("7", "3", "332"), 3},
        {"type 3 without a known option", SecurityPage("1", "3", "334"), kUntouched},
        {"type 2", SecurityPage("1", "2", "333"), kUntouched},
        {"fewer than two commas", "var wlanPara = new Array(\n1,\n3 );\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        router->OverridePage(kSecurityPage, c.page);
        int mode = kUntouched;
        EXPECT_EQ(plugin().GetWifiEncry(kAddress, kUser, kPassword, &mode), 0);
        EXPECT_EQ(mode, c.mode);
    }
}

// ---- Network form --------------------------------------------------------

TEST_F(WirelessTest, NetworkChangesSendTheirReadsTheFormAndTheRebootInOrder) {
    // Holds characters that must travel as they are, the ones that would split or alter a form
    // field (space, +, &, = and %), and two bytes above ASCII.
    const std::string odd_bytes = "A-z_0.9~ b+c&d=e%f\xC0\xEE";
    struct Case {
        const char* what;
        std::function<void(RouterState&)> setup;
        std::function<int()> change;
        std::string form;
        bool reboots;
        // False for a channel of -1 and for an empty name. The module still sends those forms and
        // returns 0, because it leaves judging the values to the router.
        bool well_formed = true;  // the router takes the form without complaint
    };
    // Each change resends the settings it does not touch: switching needs the name and the
    // channel, a new name needs the channel, and a new channel needs the name. That is why the
    // expected forms carry Office and 6 from the emulator's defaults wherever the case gives no
    // other value.
    const Case cases[] = {
        {"switch on", [](RouterState& s) { s.wifi_enabled = false; },
         [] { return plugin().SetWifiEnable(kAddress, kUser, kPassword, true); },
         NetworkForm("Office", 6, true), false},
        {"switch off", [](RouterState&) {},
         [] { return plugin().SetWifiEnable(kAddress, kUser, kPassword, false); },
         NetworkForm("Office", 6, false), false},
        {"switching resends the name as the router holds it, spaces included",
         [](RouterState& s) { s.ssid = "My Office"; },
         [] { return plugin().SetWifiEnable(kAddress, kUser, kPassword, true); },
         NetworkForm("My%20Office", 6, true), false},
        {"new channel", [](RouterState&) {},
         [] { return plugin().SetWifiChannel(kAddress, kUser, kPassword, 11); },
         NetworkForm("Office", 11, true), true},
        {"channel -1 is sent as it is", [](RouterState&) {},
         [] { return plugin().SetWifiChannel(kAddress, kUser, kPassword, -1); },
         NetworkForm("Office", -1, true), true, false},
        {"new name, every byte but letters, digits and -_.~ escaped", [](RouterState&) {},
         [&] { return plugin().SetWifiSSID(kAddress, kUser, kPassword, odd_bytes.c_str()); },
         NetworkForm("A-z_0.9~%20b%2Bc%26d%3De%25f%C0%EE", 6, true), true},
        {"a null name is the empty name", [](RouterState&) {},
         [] { return plugin().SetWifiSSID(kAddress, kUser, kPassword, nullptr); },
         NetworkForm("", 6, true), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        router->Mutate(c.setup);
        EXPECT_EQ(c.change(), 0);
        // Both reads come before the form in each case. Only the on/off switch goes without the
        // reboot.
        std::vector<std::string> expected{kNetworkPage, kNetworkPage, c.form};
        if (c.reboots) expected.push_back(kRebootRequest);
        EXPECT_EQ(Targets(), expected);
        if (c.well_formed) {
            EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
        }
    }
    // The name arrived as one field, byte for byte.
    StartRouter({});
    EXPECT_EQ(plugin().SetWifiSSID(kAddress, kUser, kPassword, odd_bytes.c_str()), 0);
    // Comparing the stored name shows that the escapes undo cleanly: a bare & would have ended the
    // field early, and a bare + would have arrived as a space.
    EXPECT_EQ(router->State().ssid, odd_bytes);
}

TEST_F(WirelessTest, NameAndChannelChangesAreRefusedWhileTheRadioIsOff) {
    const std::function<int()> changes[] = {
        [] { return plugin().SetWifiSSID(kAddress, kUser, kPassword, "New"); },
        [] { return plugin().SetWifiChannel(kAddress, kUser, kPassword, 3); },
    };
    for (const auto& change : changes) {
        StartRouter({});
        router->Mutate([](RouterState& s) { s.wifi_enabled = false; });
        int result = 0;
        EXPECT_EQ(StderrOf([&] { result = change(); }), kWirelessOffLine);
        EXPECT_EQ(result, -1);
        // Both reads are made before the flag is acted on, so a refusal still costs two requests.
        // Neither the form nor the reboot follows, unlike a refused password change, which does
        // reboot.
        EXPECT_EQ(Targets(), (std::vector<std::string>{kNetworkPage, kNetworkPage}));
        EXPECT_EQ(router->RebootCount(), 0);
    }
}

// A page read that fails must not become an empty name or channel 0 on the
// router. The stand-in router answers the two reads as scripted.
TEST_F(WirelessTest, NetworkChangesSendNothingWhenAValueTheyResendCannotBeRead) {
    constexpr char kScripted[] = "127.0.0.3";
    // Both reads ask for the same path, so a fault set on that path would break both of them.
    // Answers scripted by position let one read fail while the other succeeds. This one page
    // carries the name, the flag and the channel, so it can answer either read.
    const ScriptedRouter::Answer page{200, NetworkPage("\"Office\"", "1", "6")};
    const ScriptedRouter::Answer missing{404, "not found"};
    struct Case {
        const char* what;
        std::vector<ScriptedRouter::Answer> script;
        std::function<int()> change;
        int result;
        std::vector<std::string> targets;
        std::string message;
    };
    // The position of the missing answer decides which value is lost. Switching reads the name and
    // then the channel, a new name reads the flag and then the channel, and a new channel reads
    // the flag and then the name. The second read goes out even when the first has failed. Once a
    // form has been sent, its refusal gives -1 but does not hold back the reboot.
    const Case cases[] = {
        {"both reads succeed",
         {page, page, {200, "ok"}, {200, "ok"}},
         [&] { return plugin().SetWifiChannel(kScripted, kUser, kPassword, 3); },
         0,
         {kNetworkPage, kNetworkPage, NetworkForm("Office", 3, true), kRebootRequest},
         ""},
        {"form refused: the reboot still follows",
         {page, page, {500, "error"}, {200, "ok"}},
         [&] { return plugin().SetWifiChannel(kScripted, kUser, kPassword, 3); },
         -1,
         {kNetworkPage, kNetworkPage, NetworkForm("Office", 3, true), kRebootRequest},
         ""},
        {"switching, name unreadable",
         {missing, page},
         [&] { return plugin().SetWifiEnable(kScripted, kUser, kPassword, true); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
        {"switching, channel unreadable",
         {page, missing},
         [&] { return plugin().SetWifiEnable(kScripted, kUser, kPassword, false); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
        {"new name, flag unreadable: stops without a message",
         {missing, page},
         [&] { return plugin().SetWifiSSID(kScripted, kUser, kPassword, "New"); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
        {"new name, channel unreadable",
         {page, missing},
         [&] { return plugin().SetWifiSSID(kScripted, kUser, kPassword, "New"); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
        {"new channel, flag unreadable: stops without a message",
         {missing, page},
         [&] { return plugin().SetWifiChannel(kScripted, kUser, kPassword, 3); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
        {"new channel, name unreadable",
         {page, missing},
         [&] { return plugin().SetWifiChannel(kScripted, kUser, kPassword, 3); },
         -1,
         {kNetworkPage, kNetworkPage},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case so that its answers start from the first, and kept alive until
        // its list of requests has been compared.
        ScriptedRouter scripted(kScripted, c.script);
        int result = 0;
        EXPECT_EQ(StderrOf([&] { result = c.change(); }), c.message);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(scripted.Targets(), c.targets);
    }
}

// A flag that cannot be read says nothing about the radio: no refusal
// message, no form and no reboot, whatever kept the flag from being read.
TEST_F(WirelessTest, NameAndChannelChangesStopSilentlyWhenTheFlagCannotBeRead) {
    struct Case {
        const char* what;
        std::string address = kAddress;
        std::string password = kPassword;
        std::optional<Fault> fault = {};
        std::vector<std::string> targets = {kNetworkPage, kNetworkPage};
    };
    // The cases name only what differs from the defaults above. Where nothing listens, the
    // requests never reach the emulator, so its list must be empty. In the other cases it sees two
    // reads, one for each value and none repeated after the failure.
    const Case cases[] = {
        {.what = "nothing listens", .address = "127.0.0.2", .targets = {}},
        {.what = "credentials refused", .password = "wrong"},
        {.what = "closed before answering", .fault = Fault{Fault::Kind::CloseBeforeAnswer}},
        {.what = "server error", .fault = Fault{Fault::Kind::Status, 500}},
    };
    // The changes take the case as a parameter because the address and the password vary with it.
    const std::function<int(const Case&)> changes[] = {
        [](const Case& c) { return plugin().SetWifiSSID(c.address, kUser, c.password, "New"); },
        [](const Case& c) { return plugin().SetWifiChannel(c.address, kUser, c.password, 3); },
    };
    for (const auto& c : cases) {
        for (const auto& change : changes) {
            SCOPED_TRACE(c.what);
            StartRouter({});
            if (c.fault) router->SetFault(kNetworkPage, *c.fault);
            int result = 0;
            EXPECT_EQ(StderrOf([&] { result = change(c); }), "");
            EXPECT_EQ(result, -1);
            EXPECT_EQ(Targets(), c.targets);
            EXPECT_EQ(router->RebootCount(), 0);
            // These are the emulator's starting name and channel, so neither "New" nor 3 has
            // arrived.
            EXPECT_EQ(router->State().ssid, "Office");
            EXPECT_EQ(router->State().channel, 6);
        }
    }
}

// ---- Security form -------------------------------------------------------

TEST_F(WirelessTest, SecurityModeChangesSendTheirVariantByteForByteThenReboot) {
    const std::string odd_bytes = "A-z_0.9~ b+c&d=e%f\xB0\xA1";
    struct Case {
        int mode;
        // May be null for mode 0, which does not use it. The pointer into odd_bytes stays valid
        // because that string outlives the table and is not changed.
        const char* key;
        std::vector<std::string> targets;
        int result;
        int mode_after;
    };
    // No page is read first: the form is the first request. Modes 2, 3 and 4 become options 1, 2
    // and 3. A mode outside 0 to 4 sends no form and gives -1, yet the reboot request goes out all
    // the same.
    const Case cases[] = {
        {0, "ignored-key", {kNoSecurityForm, kRebootRequest}, 0, 0},
        {0, nullptr, {kNoSecurityForm, kRebootRequest}, 0, 0},
        {1, "abcde", {WepForm("abcde"), kRebootRequest}, 0, 1},
        {2, "passphrase-1", {PskForm(1, "passphrase-1"), kRebootRequest}, 0, 2},
        {3, "passphrase-2", {PskForm(2, "passphrase-2"), kRebootRequest}, 0, 3},
        {4,
         odd_bytes.c_str(),
         {PskForm(3, "A-z_0.9~%20b%2Bc%26d%3De%25f%B0%A1"), kRebootRequest},
         0,
         4},
        {5, "passphrase-5", {kRebootRequest}, -1, 2},
        {-1, "passphrase-5", {kRebootRequest}, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        StartRouter({});
        // Gives the router a known mode to start from: after the unknown modes 5 and -1 it must
        // still be 2, which shows that nothing was changed.
        router->Mutate([](RouterState& s) { s.encryption_mode = 2; });
        EXPECT_EQ(plugin().SetWifiEncry(kAddress, kUser, kPassword, c.mode, c.key), c.result);
        EXPECT_EQ(Targets(), c.targets);
        EXPECT_EQ(router->RebootCount(), 1);
        EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
        EXPECT_EQ(router->State().encryption_mode, c.mode_after);
    }
    // The key arrived as one field, byte for byte.
    StartRouter({});
    EXPECT_EQ(plugin().SetWifiEncry(kAddress, kUser, kPassword, 4, odd_bytes.c_str()), 0);
    EXPECT_EQ(router->State().passphrase, odd_bytes);
}

TEST_F(WirelessTest, SecurityFormRefusedStillReboots) {
    // The form shares its path with the security page. This call reads no page beforehand, so the
    // fault strikes the form itself.
    router->SetFault(kSecurityPage, Fault{Fault::Kind::Status, 500});
    EXPECT_EQ(plugin().SetWifiEncry(kAddress, kUser, kPassword, 4, "passphrase-1"), -1);
    EXPECT_EQ(Targets(), (std::vector<std::string>{PskForm(3, "passphrase-1"), kRebootRequest}));
    EXPECT_EQ(router->RebootCount(), 1);
}

TEST_F(WirelessTest, PasswordChangeKeepsTheModeTheRouterReports) {
    struct Case {
        const char* what;
        int mode;          // the router's mode
        std::string page;  // served as the security page when not empty
        std::optional<Fault> fault = {};
        std::vector<std::string> targets;
        int result;
        std::string message;
    };
    const std::string key = "new key+1";
    const std::string encoded = "new%20key%2B1";
    // The mode is read first and decides the form: router mode 4 leads to option 3, mode 1 to the
    // WEP form. Type 2 yields no mode and is treated like security switched off. An unreadable
    // page ends the same way, message included, whereas the name and channel changes stay silent
    // when their flag cannot be read. The reboot is sent in each case, with or without a form.
    const Case cases[] = {
        {"option 3",
         4,
         "",
         std::nullopt,
         {kSecurityPage, PskForm(3, encoded), kRebootRequest},
         0,
         ""},
        {"option 2",
         3,
         "",
         std::nullopt,
         {kSecurityPage, PskForm(2, encoded), kRebootRequest},
         0,
         ""},
        {"option 1",
         2,
         "",
         std::nullopt,
         {kSecurityPage, PskForm(1, encoded), kRebootRequest},
         0,
         ""},
        {"WEP", 1, "", std::nullopt, {kSecurityPage, WepForm(encoded), kRebootRequest}, 0, ""},
        {"no security: refused, still reboots",
         0,
         "",
         std::nullopt,
         {kSecurityPage, kRebootRequest},
         -1,
         kNoEncryptionLine},
        {"type 2 reads as no security",
         4,
         SecurityPage("1", "2", "333"),
         std::nullopt,
         {kSecurityPage, kRebootRequest},
         -1,
         kNoEncryptionLine},
        {"mode unreadable",
         4,
         "",
         Fault{Fault::Kind::Status, 404},
         {kSecurityPage, kRebootRequest},
         -1,
         kNoEncryptionLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartRouter({});
        router->Mutate([&](RouterState& s) {
            s.encryption_mode = c.mode;
            if (c.mode == 1) s.wep_key = "abcde";
        });
        if (!c.page.empty()) router->OverridePage(kSecurityPage, c.page);
        // The fault covers the page and the form, which share a path, but the case that uses it
        // fails at the read and sends no form.
        if (c.fault) router->SetFault(kSecurityPage, *c.fault);
        int result = 0;
        EXPECT_EQ(StderrOf([&] {
                      result = plugin().SetWifiPasswd(kAddress, kUser, kPassword, key.c_str());
                  }),
                  c.message);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Targets(), c.targets);
        EXPECT_EQ(router->RebootCount(), 1);
    }
}

// ---- Write, then read ----------------------------------------------------

TEST_F(WirelessTest, WhatIsWrittenIsReadBack) {
    bool enabled = true;
    std::string ssid, passphrase;
    int channel = 0, mode = -1;

    // The name and the channel are changed before the radio is switched off below, since both
    // changes are refused while it is off.
    EXPECT_EQ(plugin().SetWifiSSID(kAddress, kUser, kPassword, "Lab-5G_2.4~"), 0);
    EXPECT_EQ(plugin().GetWifiSSID(kAddress, kUser, kPassword, &ssid), 0);
    EXPECT_EQ(ssid, "Lab-5G_2.4~");

    EXPECT_EQ(plugin().SetWifiChannel(kAddress, kUser, kPassword, 11), 0);
    EXPECT_EQ(plugin().GetWifiChannel(kAddress, kUser, kPassword, &channel), 0);
    EXPECT_EQ(channel, 11);

    EXPECT_EQ(plugin().SetWifiEnable(kAddress, kUser, kPassword, false), 0);
    EXPECT_EQ(plugin().IsWifiEnable(kAddress, kUser, kPassword, &enabled), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(plugin().SetWifiEnable(kAddress, kUser, kPassword, true), 0);
    EXPECT_EQ(plugin().IsWifiEnable(kAddress, kUser, kPassword, &enabled), 0);
    EXPECT_TRUE(enabled);

    EXPECT_EQ(plugin().SetWifiEncry(kAddress, kUser, kPassword, 3, "pass-word-1"), 0);
    EXPECT_EQ(plugin().GetWifiEncry(kAddress, kUser, kPassword, &mode), 0);
    EXPECT_EQ(mode, 3);
    // Works because the step above left the router in mode 3; with no security it would be
    // refused. The form carries the mode as well as the key, so the mode is read again afterwards
    // to show that it was sent back unchanged.
    EXPECT_EQ(plugin().SetWifiPasswd(kAddress, kUser, kPassword, "other-pass-2"), 0);
    EXPECT_EQ(plugin().GetWifiPasswd(kAddress, kUser, kPassword, &passphrase), 0);
    EXPECT_EQ(passphrase, "other-pass-2");
    EXPECT_EQ(plugin().GetWifiEncry(kAddress, kUser, kPassword, &mode), 0);
    EXPECT_EQ(mode, 3);

    // Security is switched off last, as a password change after it would fail. This is the fifth
    // change that reboots, after the name, the channel, the first security mode and the password.
    EXPECT_EQ(plugin().SetWifiEncry(kAddress, kUser, kPassword, 0, nullptr), 0);
    EXPECT_EQ(plugin().GetWifiEncry(kAddress, kUser, kPassword, &mode), 0);
    EXPECT_EQ(mode, 0);

    // Every form matched what the router expects.
    EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
    // Every change but the on/off switch rebooted the router.
    EXPECT_EQ(router->RebootCount(), 5);
}

}  // namespace
}  // namespace wr745n::testing
