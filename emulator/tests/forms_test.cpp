// Form and command requests as the module sends them: applied to the
// router's state, or refused as a whole and reported.
#include <gtest/gtest.h>

#include <functional>

#include "emulator_fixture.h"

namespace wr745n::emulator::testing {
namespace {

// Sends form and command requests as plain GET targets and checks what they do to the router
// state, the log and the counters. The constants are pieces of targets: a head ends just where a
// value is inserted, and a tail carries the remaining fields. Accepted forms are compared with a
// default state changed in the same way. Refused ones must leave the state alone and show up in
// the list of malformed requests. The HTTP status is 200 in both cases, so it can't tell them
// apart.
const std::string kNetwork = "/userRpm/WlanNetworkRpm.htm?ssid1=";
// ap=1 is what turns the radio on. kOffTail is the same list without ap, because leaving the field
// out means off and ap=0 is refused.
const std::string kOnTail =
    "&mode=5&chanWidth=2&ap=1&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1&"
    "keytext=&Save=%B1%A3+%B4%E6";
const std::string kOffTail =
    "&mode=5&chanWidth=2&broadcast=2&brlssid=&brlbssid=&keytype=1&wepindex=1&authtype=1&keytext=&"
    "Save=%B1%A3+%B4%E6";
const std::string kSecurity = "/userRpm/WlanSecurityRpm.htm?";
// secType=0 alone switches encryption off; the other fields are still sent, with empty or default
// values.
const std::string kSecurityOff =
    "secType=0&pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&"
    "radiusPort=1812&"
    "radiusSecret=&intervalWpa=0&wepSecOpt=3&keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&"
    "key3=&length3=0&"
    "key4=&length4=0&Save=%B1%A3+%B4%E6";
// Ends right after key1= so that the key can follow. kWepTail then gives length1=5, so a key put
// between them should have five characters, like abcde.
const std::string kWepHead =
    "pskSecOpt=3&pskCipher=3&pskSecret=&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&"
    "radiusPort=1812&"
    "radiusSecret=&intervalWpa=0&secType=1&wepSecOpt=3&keytype=1&keynum=1&key1=";
const std::string kWepTail =
    "&length1=5&key2=&length2=0&key3=&length3=0&key4=&length4=0&Save=%B1%A3+%B4%E6";
// Follows the value of pskSecret. The fields before it, secType and pskSecOpt among them, are
// written out in each case because they decide the mode.
const std::string kPskTail =
    "&interval=86400&wpaSecOpt=3&wpaCipher=1&radiusIp=&radiusPort=1812&radiusSecret=&intervalWpa=0&"
    "wepSecOpt=3&"
    "keytype=1&keynum=1&key1=&length1=0&key2=&length2=0&key3=&length3=0&key4=&length4=0&Save=%B1%"
    "A3+%B4%E6";
const std::string kDynamic =
    "/userRpm/"
    "WanDynamicIpCfgRpm.htm?wan=0&wantype=0&mtu=1500&hostName=TL-WR703N&Save=%B1%A3+%B4%E6";
const std::string kStaticHead = "/userRpm/WanStaticIpCfgRpm.htm?wan=0&wantype=1&ip=";
const std::string kPppoeHead = "/userRpm/PPPoECfgRpm.htm?wan=0&wantype=2&acc=";
// confirm is the same in all requests, whatever psw holds, and the form is still accepted.
const std::string kPppoeTail =
    "&confirm=moonbeam&specialDial=100&SecType=0&sta_ip=0.0.0.0&sta_mask=0.0.0.0&linktype=1&"
    "waittime=15&Save=%B1%A3+%"
    "B4%E6";
// The value has to be exactly this one: Reboot=1 is refused as malformed.
const std::string kReboot = "/userRpm/SysRebootRpm.htm?Reboot=%D6%D8%C6%F4%C2%B7%D3%C9%C6%F7";
const std::string kFactoryReset =
    "/userRpm/RestoreDefaultCfgRpm.htm?RestoreFactory=%BB%D6%B8%B4%B3%F6%B3%A7%C9%E8%D6%C3";

using Forms = EmulatorTest;

// Each case starts from a default state and edits a second default state into the expected one.
// Comparing all the listed fields each time also catches a form that changes something it should
// not.
TEST_F(Forms, AppliesEveryFormAsTheModuleSendsIt) {
    struct Case {
        std::string target;
        std::function<void(RouterState&)> expected_change;
    };
    // Values are percent-decoded to raw bytes and a bare + becomes a space, so Caf%C3%A9+%26%2C1
    // is stored as "Caf\xC3\xA9 &,1". The bytes are not converted between character sets, as the
    // last passphrase case shows. For secType=3 the mode is one above pskSecOpt: 1 gives mode 2
    // and 2 gives mode 3.
    const Case cases[] = {
        {kNetwork + "Caf%C3%A9+%26%2C1&channel=11" + kOnTail,
         [](RouterState& s) { s.ssid = "Caf\xC3\xA9 &,1", s.channel = 11; }},
        {kNetwork + "Office&channel=3" + kOffTail,
         [](RouterState& s) { s.channel = 3, s.wifi_enabled = false; }},
        {kSecurity + kSecurityOff, [](RouterState& s) { s.encryption_mode = 0; }},
        {kSecurity + kWepHead + "abcde" + kWepTail,
         [](RouterState& s) { s.encryption_mode = 1, s.wep_key = "abcde"; }},
        {kSecurity + "secType=3&pskSecOpt=1&pskCipher=3&pskSecret=pass%20word%26%3D" + kPskTail,
         [](RouterState& s) { s.encryption_mode = 2, s.passphrase = "pass word&="; }},
        {kSecurity + "secType=3&pskSecOpt=2&pskCipher=3&pskSecret=12345678" + kPskTail,
         [](RouterState& s) { s.encryption_mode = 3, s.passphrase = "12345678"; }},
        {kSecurity + "secType=3&pskSecOpt=3&pskCipher=3&pskSecret=%D6%D0%CE%C4%C3%DC%C2%EB" +
             kPskTail,
         [](RouterState& s) { s.passphrase = "\xD6\xD0\xCE\xC4\xC3\xDC\xC2\xEB"; }},
        {kDynamic, [](RouterState& s) { s.wan_type = 0; }},
        {kStaticHead + "192.168.7.2&mask=255.255.255.0&gateway=192.168.7.1&mtu=1500&dnsserver=192."
                       "168.7.53&dnsserver2=0.0.0.0&"
                       "Save=%B1%A3+%B4%E6",
         [](RouterState& s) {
             s.wan_type = 1, s.wan_ip = "192.168.7.2", s.wan_gateway = "192.168.7.1";
             s.dns1 = "192.168.7.53", s.dns2 = "0.0.0.0";
         }},
        {kPppoeHead + "new%40isp&psw=a%2Bb%26c" + kPppoeTail,
         [](RouterState& s) {
             // An encoded plus, %2B, stays a plus, and %26 becomes part of the password instead of
             // ending the field.
             s.wan_type = 2, s.pppoe_account = "new@isp", s.pppoe_password = "a+b&c";
         }},
        {kPppoeHead + "&psw=" + kPppoeTail,
         [](RouterState& s) { s.wan_type = 2, s.pppoe_account = s.pppoe_password = ""; }},
    };
    for (const auto& c : cases) {
        // Puts back the default state, including its empty log, so no case sees what an earlier
        // one changed.
        emulator().SetState(RouterState{});
        RouterState expected;
        c.expected_change(expected);
        auto reply = Get(c.target);
        // Shows only that the request was answered; a refused form gets 200 too, so the
        // comparisons below carry the proof.
        EXPECT_EQ(reply.status, 200) << c.target;
        RouterState now = emulator().State();
        EXPECT_EQ(now.ssid, expected.ssid) << c.target;
        EXPECT_EQ(now.channel, expected.channel) << c.target;
        EXPECT_EQ(now.wifi_enabled, expected.wifi_enabled) << c.target;
        EXPECT_EQ(now.encryption_mode, expected.encryption_mode) << c.target;
        EXPECT_EQ(now.passphrase, expected.passphrase) << c.target;
        EXPECT_EQ(now.wep_key, expected.wep_key) << c.target;
        EXPECT_EQ(now.wan_type, expected.wan_type) << c.target;
        EXPECT_EQ(now.wan_ip, expected.wan_ip) << c.target;
        EXPECT_EQ(now.wan_gateway, expected.wan_gateway) << c.target;
        EXPECT_EQ(now.dns1, expected.dns1) << c.target;
        EXPECT_EQ(now.dns2, expected.dns2) << c.target;
        EXPECT_EQ(now.pppoe_account, expected.pppoe_account) << c.target;
        EXPECT_EQ(now.pppoe_password, expected.pppoe_password) << c.target;
        // An applied form writes exactly one log entry.
        EXPECT_EQ(now.log.size(), 1u) << c.target;
    }
    // The list was not cleared between the cases, so this covers all of them at once.
    EXPECT_TRUE(emulator().MalformedRequests().empty());
    EXPECT_EQ(emulator().RebootCount(), 0);
}

// The state is not reset between cases, so the checks after the loop cover all the refusals
// together. A request counts as a whole: one bad field also stops the valid ones beside it.
TEST_F(Forms, RefusesMalformedRequestsWithoutChangingAnything) {
    struct Case {
        std::string target;
        // Text that must occur in the report, either the name of the field or the kind of mistake.
        const char* problem;
    };
    // Covers values that are not numbers or out of range, empty, missing, unknown and repeated
    // fields, and a broken escape. For example, channel=99 is refused although it is a number, and
    // a pskSecret of five characters is refused while 12345678 passes above.
    const Case cases[] = {
        {kNetwork + "Office&channel=eleven" + kOnTail, "channel"},
        {kNetwork + "Office&channel=99" + kOnTail, "channel"},
        {kNetwork + "&channel=6" + kOnTail, "ssid1"},
        {kNetwork + "Office" + kOnTail, "missing field channel"},
        {kNetwork + "Office&channel=6&extra=1" + kOnTail, "unknown field extra"},
        {kNetwork + "Office&channel=6&channel=7" + kOnTail, "twice"},
        {kNetwork + "Office&channel=6&ap=0" + kOffTail, "ap"},
        {kNetwork + "Of%Gfice&channel=6" + kOnTail, "escape"},
        {"/userRpm/WlanNetworkRpm.htm?ssid1=Office&channel=6&Save=%B1%A3+%B4%E6", "missing field"},
        {kSecurity + "secType=3&pskSecOpt=4&pskCipher=3&pskSecret=12345678" + kPskTail,
         "pskSecOpt"},
        {kSecurity + "secType=2&pskSecOpt=3&pskCipher=3&pskSecret=12345678" + kPskTail, "secType"},
        {kSecurity + "secType=3&pskSecOpt=3&pskCipher=3&pskSecret=short" + kPskTail, "pskSecret"},
        {kStaticHead + "192.168.7.300&mask=255.255.255.0&gateway=192.168.7.1&mtu=1500&dnsserver=&"
                       "dnsserver2=&Save=%B1%A3+%B4%E6",
         "ip"},
        {kStaticHead + "0.0.0.0&mask=0.0.0.0&gateway=0.0.0.0&mtu=1500&dnsserver=&dnsserver2=&Save=%"
                       "B1%A3+%B4%E6",
         "0.0.0.0"},
        {kPppoeHead + "a&psw=b" + kPppoeTail.substr(0, kPppoeTail.find("&Save")),
         "missing field Save"},
        {"/userRpm/WanDynamicIpCfgRpm.htm?wan=0&wantype=0&mtu=1500&hostName=TL-WR703N&Save=save",
         "Save"},
        {"/userRpm/SysRebootRpm.htm?Reboot=1", "Reboot"},
        {"/userRpm/RestoreDefaultCfgRpm.htm?", "missing field RestoreFactory"},
    };
    for (const auto& c : cases) {
        // Also empties the list of malformed requests, which the check for exactly one entry
        // depends on.
        emulator().ClearRequests();
        auto reply = Get(c.target);
        EXPECT_EQ(reply.status, 200) << c.target;
        auto malformed = emulator().MalformedRequests();
        ASSERT_EQ(malformed.size(), 1u) << c.target;
        // A report is the target as sent, then a colon and a space, then the problem.
        EXPECT_EQ(malformed[0].rfind(c.target + ": ", 0), 0u) << malformed[0];
        // The search starts behind the target, because the target itself often contains the field
        // name: "channel" would otherwise be found in the echoed request.
        EXPECT_NE(malformed[0].find(c.problem, c.target.size()), std::string::npos) << malformed[0];
    }
    RouterState now = emulator().State();
    RouterState untouched;
    EXPECT_EQ(now.ssid, untouched.ssid);
    EXPECT_EQ(now.channel, untouched.channel);
    EXPECT_EQ(now.encryption_mode, untouched.encryption_mode);
    EXPECT_EQ(now.wan_type, untouched.wan_type);
    EXPECT_EQ(now.wan_ip, untouched.wan_ip);
    // A refused request leaves no entry in the router's own log.
    EXPECT_TRUE(now.log.empty());
    EXPECT_EQ(emulator().RebootCount(), 0);
    EXPECT_EQ(emulator().FactoryResetCount(), 0);
}

// Without a question mark the path shows the page and submits nothing. A question mark with
// nothing behind it is already a submission: the factory reset case above is refused that way for
// its missing field.
TEST_F(Forms, FormPathWithoutQueryServesThePage) {
    auto reply = Get("/userRpm/WlanNetworkRpm.htm");
    ASSERT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("var wlanPara = new Array("), std::string::npos);
    EXPECT_EQ(Get("/userRpm/SysRebootRpm.htm").status, 200);
    EXPECT_EQ(emulator().RebootCount(), 0);
    EXPECT_TRUE(emulator().MalformedRequests().empty());
}

TEST_F(Forms, RebootAndFactoryResetAreCountedAndLogged) {
    EXPECT_EQ(Get(kReboot).status, 200);
    EXPECT_EQ(Get(kReboot).status, 200);
    EXPECT_EQ(emulator().RebootCount(), 2);
    // Each reboot adds an entry and keeps the earlier ones.
    EXPECT_EQ(emulator().State().log.size(), 2u);

    // Moves the state away from the defaults so that the reset has something to undo.
    emulator().Mutate([](RouterState& state) {
        state.ssid = "Changed";
        state.wan_type = 2;
    });
    EXPECT_EQ(Get(kFactoryReset).status, 200);
    RouterState now = emulator().State();
    EXPECT_EQ(now.ssid, "Office");
    EXPECT_EQ(now.wan_type, 0);
    ASSERT_EQ(now.log.size(), 1u);  // the log of the factory state, plus the reset itself
    EXPECT_EQ(emulator().FactoryResetCount(), 1);
    // A factory reset has its own counter and does not add to the reboots.
    EXPECT_EQ(emulator().RebootCount(), 2);
    EXPECT_TRUE(emulator().MalformedRequests().empty());
}

// The login is checked before the form is applied, so a wrong or missing one gets 401 and leaves
// the counter and the ssid as they were.
TEST_F(Forms, FormsNeedTheLogin) {
    EXPECT_EQ(Get(kReboot, "127.0.0.1", "Basic eDp5").status, 401);
    EXPECT_EQ(Get(kNetwork + "Other&channel=1" + kOnTail, "127.0.0.1", "").status, 401);
    EXPECT_EQ(emulator().RebootCount(), 0);
    EXPECT_EQ(emulator().State().ssid, "Office");
}

}  // namespace
}  // namespace wr745n::emulator::testing
