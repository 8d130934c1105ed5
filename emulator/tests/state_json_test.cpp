// A router's state as JSON: every setting survives a round trip, the
// router's GBK bytes stand as UTF-8 in the text, and a wrong setting is
// refused by its key without changing anything.
#include <gtest/gtest.h>

#include <tuple>

#include "wr745n_emulator/state_json.h"

namespace wr745n::emulator {
namespace {

// "办公室" (office) as the router holds it and as the JSON writes it.
constexpr const char* kOfficeGbk = "\xB0\xEC\xB9\xAB\xCA\xD2";
constexpr const char* kOfficeUtf8 = "\xE5\x8A\x9E\xE5\x85\xAC\xE5\xAE\xA4";

// A state in which no setting keeps its default.
RouterState EverySettingChanged() {
    RouterState state;
    state.model = "TL-WR745N v2";
    state.firmware = "3.14.1 Build 140101 Rel.60000n";
    state.hardware = "WR745N v2 00000001";
    state.wifi_enabled = false;
    state.ssid = kOfficeGbk;
    state.channel = 11;
    state.encryption_mode = 1;
    state.passphrase = "pass \"quoted\" \\ phrase";
    state.wep_key = "12345";
    state.wan_link_up = false;
    state.wan_type = 2;
    state.wan_ip = "10.0.0.2";
    state.wan_mask = "255.0.0.0";
    state.wan_gateway = "10.0.0.1";
    state.dns1 = "10.0.0.53";
    state.dns2 = "";
    state.pppoe_account = "someone@provider";
    state.pppoe_password = "p\xB0\xEC";
    state.clients = {{"name, with comma", "00-00-00-00-00-0A", "192.168.1.50", "00:00:10", true},
                     {kOfficeGbk, "00-00-00-00-00-0B", "192.168.1.51", "23:59:59", false}};
    state.log = {"first", std::string("second ") + kOfficeGbk};
    return state;
}

// Every member, so that a setting the JSON forgets shows as a difference.
auto Members(const AttachedClient& c) { return std::tie(c.name, c.mac, c.ip, c.lease, c.wireless); }

bool SameState(const RouterState& a, const RouterState& b) {
    auto members = [](const RouterState& s) {
        return std::tie(s.model, s.firmware, s.hardware, s.wifi_enabled, s.ssid, s.channel,
                        s.encryption_mode, s.passphrase, s.wep_key, s.wan_link_up, s.wan_type,
                        s.wan_ip, s.wan_mask, s.wan_gateway, s.dns1, s.dns2, s.pppoe_account,
                        s.pppoe_password, s.log);
    };
    if (members(a) != members(b) || a.clients.size() != b.clients.size()) return false;
    for (size_t i = 0; i < a.clients.size(); ++i) {
        if (Members(a.clients[i]) != Members(b.clients[i])) return false;
    }
    return true;
}

TEST(StateJson, EverySettingRoundTrips) {
    const RouterState changed = EverySettingChanged();
    const std::string json = StateToJson(changed);
    EXPECT_NE(json.find(std::string("\"ssid\": \"") + kOfficeUtf8 + "\""), std::string::npos)
        << json;

    RouterState read;  // the defaults, every one of which the text replaces
    std::string error;
    ASSERT_TRUE(ReadStateJson(json, read, &error)) << error;
    EXPECT_TRUE(SameState(read, changed)) << StateToJson(read);
    EXPECT_EQ(StateToJson(read), json);
}

TEST(StateJson, KeysLeftOutKeepTheirValues) {
    RouterState state = EverySettingChanged();
    std::string error;
    ASSERT_TRUE(
        ReadStateJson(R"({"channel": 0, "clients": [{"name": "tv"}], "log": []})", state, &error))
        << error;
    EXPECT_EQ(state.channel, 0);
    EXPECT_EQ(state.ssid, kOfficeGbk);
    EXPECT_EQ(state.wan_type, 2);
    ASSERT_EQ(state.clients.size(), 1u);  // a list given replaces the list
    EXPECT_EQ(state.clients[0].name, "tv");
    EXPECT_EQ(state.clients[0].lease, AttachedClient{}.lease);
    EXPECT_TRUE(state.log.empty());
}

TEST(StateJson, AWrongSettingIsRefusedByItsKeyAndChangesNothing) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"ssid": "Lab", "channel": 14})",
         R"(key "channel": expected a whole number from 0 to 13)"},
        {R"({"channel": 6.0})", R"(key "channel": expected a whole number from 0 to 13)"},
        {R"({"channel": "6"})", R"(key "channel": expected a whole number from 0 to 13)"},
        {R"({"encryption_mode": 5})",
         R"(key "encryption_mode": expected a whole number from 0 to 4)"},
        {R"({"wan_type": -1})", R"(key "wan_type": expected a whole number from 0 to 2)"},
        {R"({"wan_type": 18446744073709551615})",
         R"(key "wan_type": expected a whole number from 0 to 2)"},
        {R"({"wifi_enabled": 1})", R"(key "wifi_enabled": expected true or false)"},
        {R"({"ssid": null})", R"(key "ssid": expected a string)"},
        {"{\"ssid\": \"\xF0\x9F\x98\x80\"}", R"(key "ssid": holds a character that GBK lacks)"},
        {R"({"sid": "Lab"})", R"(key "sid": no such setting)"},
        {R"({"clients": {}})", R"(key "clients": expected a list)"},
        {R"({"clients": ["laptop"]})", R"(key "clients[0]": expected an object)"},
        {R"({"clients": [{"name": "a"}, {"mac": 5}]})",
         R"(key "clients[1].mac": expected a string)"},
        {R"({"clients": [{"nmae": "a"}]})", R"(key "clients[0].nmae": no such setting)"},
        // The key as JSON writes it: one line, whatever it holds.
        {R"({"clients": [{"na\nme": "a"}]})", R"(key "clients[0].na\nme": no such setting)"},
        {R"({"s\"id": 1})", R"(key "s\"id": no such setting)"},
        {R"({"log": ["ok", 3]})", R"(key "log[1]": expected a string)"},
        {R"(["channel", 6])", "expected one JSON object"},
        {R"({"channel": 1e999})", "not JSON: number overflow parsing '1e999'"},
        {"{\"ssid\": \"Lab\",\n \"channel\": }",
         "not JSON: parse error at line 2, column 13: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Good settings before the wrong one are not kept either.
        RouterState state;
        std::string error;
        EXPECT_FALSE(ReadStateJson(c.json, state, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(SameState(state, RouterState{}));
    }
}

}  // namespace
}  // namespace wr745n::emulator
