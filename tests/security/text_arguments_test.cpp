// Random bytes in every text argument reach the router as exactly those
// bytes, each in its own field: the form carries the same fields as with a
// plain value, the value's field decodes to the caller's bytes, and the
// router stores them. The administrator's credentials, which travel in the
// authorization header, are tried the same way.
#include <cstdio>
#include <functional>
#include <random>

#include "query_string.h"
#include "router_paths.h"
#include "router_test.h"

namespace wr745n::testing {
namespace {

using emulator::RouterState;

constexpr unsigned kSeed = 0x745;
constexpr int kValuesPerArgument = 60;

// Every byte but NUL, which ends a text argument.
std::string RandomBytes(std::mt19937& random, size_t shortest, size_t longest) {
    std::uniform_int_distribution<size_t> length(shortest, longest);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text(length(random), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    return text;
}

// The characters that mean something in a query string or a request.
const std::string kAwkward = "a b+c&d=e%f#g?h/i\"j,k;l\r\n\xD6\xD8\xFF";

struct TextArgument {
    const char* what;
    std::string form;          // the form's path
    std::string field;         // the field that carries the argument
    size_t shortest, longest;  // what the router accepts
    std::function<int(Plugin&, const char*)> call;
    std::function<std::string(const RouterState&)> stored;
};

const TextArgument kArguments[] = {
    {"network name", kNetworkPage, "ssid1", 1, 32,
     [](Plugin& p, const char* v) { return p.SetWifiSSID(kAddress, kUser, kPassword, v); },
     [](const RouterState& s) { return s.ssid; }},
    {"WEP key", kSecurityPage, "key1", 1, 32,
     [](Plugin& p, const char* v) { return p.SetWifiEncry(kAddress, kUser, kPassword, 1, v); },
     [](const RouterState& s) { return s.wep_key; }},
    {"passphrase with the mode", kSecurityPage, "pskSecret", 8, 63,
     [](Plugin& p, const char* v) { return p.SetWifiEncry(kAddress, kUser, kPassword, 2, v); },
     [](const RouterState& s) { return s.passphrase; }},
    {"passphrase alone", kSecurityPage, "pskSecret", 8, 63,
     [](Plugin& p, const char* v) { return p.SetWifiPasswd(kAddress, kUser, kPassword, v); },
     [](const RouterState& s) { return s.passphrase; }},
    {"PPPoE account", kPppoePage, "acc", 0, 64,
     [](Plugin& p, const char* v) {
         return p.SetRouteAccount(kAddress, kUser, kPassword, v, "isp-secret");
     },
     [](const RouterState& s) { return s.pppoe_account; }},
    {"PPPoE password", kPppoePage, "psw", 0, 64,
     [](Plugin& p, const char* v) {
         return p.SetRouteAccount(kAddress, kUser, kPassword, "user@isp", v);
     },
     [](const RouterState& s) { return s.pppoe_password; }},
};

std::vector<std::string> Names(const std::vector<QueryField>& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.name);
    return names;
}

using TextArguments = RouterTest;

TEST_F(TextArguments, RandomBytesArriveExactlyInTheirOwnField) {
    std::printf("seed %#x, %d values per argument\n", kSeed, kValuesPerArgument);
    std::mt19937 random(kSeed);
    for (const TextArgument& argument : kArguments) {
        SCOPED_TRACE(argument.what);
        // Sends `value`; gives the fields of the one form request it made.
        auto send = [&](const std::string& value) -> std::vector<QueryField> {
            router->SetState({});
            router->ClearRequests();
            EXPECT_EQ(argument.call(plugin(), value.c_str()), 0);
            std::vector<std::string> forms;
            for (const std::string& target : Targets()) {
                if (target.rfind(argument.form + "?", 0) == 0) forms.push_back(target);
            }
            EXPECT_EQ(forms.size(), 1u) << ::testing::PrintToString(Targets());
            EXPECT_EQ(router->MalformedRequests(), std::vector<std::string>{});
            EXPECT_EQ(argument.stored(router->State()), value) << "as the router stored it";
            return forms.empty() ? std::vector<QueryField>{} : QueryFields(forms.front());
        };
        const std::vector<std::string> plain_names = Names(send("Plain-Value-1"));
        ASSERT_FALSE(plain_names.empty());

        for (int i = 0; i < kValuesPerArgument && !HasFailure(); ++i) {
            const std::string value =
                i == 0 ? kAwkward : RandomBytes(random, argument.shortest, argument.longest);
            SCOPED_TRACE(::testing::PrintToString(value));
            const std::vector<QueryField> fields = send(value);
            EXPECT_EQ(Names(fields), plain_names);
            for (const QueryField& field : fields) {
                if (field.name == argument.field) {
                    EXPECT_EQ(DecodeStrictly(field.raw_value), value);
                }
            }
        }
    }
}

TEST_F(TextArguments, RandomAdministratorCredentialsLogIn) {
    std::mt19937 random(kSeed + 1);
    for (int i = 0; i < 20 && !HasFailure(); ++i) {
        std::string user = i == 0 ? kAwkward : RandomBytes(random, 1, 32);
        for (char& c : user) {
            if (c == ':') c = '!';  // the first colon ends the user name in Basic credentials
        }
        const std::string password = i == 0 ? kAwkward + ":" : RandomBytes(random, 1, 32);
        SCOPED_TRACE(::testing::PrintToString(user) + " " + ::testing::PrintToString(password));
        emulator::EmulatorOptions options;
        options.user = user;
        options.password = password;
        StartRouter(std::move(options));

        std::string ssid;
        EXPECT_EQ(plugin().GetWifiSSID(kAddress, user, password, &ssid), 0);
        EXPECT_EQ(ssid, "Office");
        EXPECT_EQ(plugin().GetWifiSSID(kAddress, user, password + "x", &ssid), -1);
    }
}

}  // namespace
}  // namespace wr745n::testing
