// Who may ask the exporter: the web configuration in the exporter toolkit's
// format, and basic authorization against its bcrypt hashes.
#include <crypt.h>
#include <gmock/gmock.h>

#include "basic_auth.h"
#include "web_config.h"

namespace wr745n::exporter {
namespace {

using ::testing::HasSubstr;

// Makes a bcrypt hash at cost 4, the lowest that bcrypt has, to keep the tests quick. With no
// random bytes given, crypt_gensalt_rn takes its own from the system, so two calls for one
// password give different hashes, and a test must keep the one it compares with.
std::string Bcrypt(const std::string& password) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    crypt_gensalt_rn("$2b$", 4, nullptr, 0, salt, sizeof salt);
    // crypt_data must be zeroed before its first use. The result points into it and is copied into
    // the returned string before data goes out of scope.
    crypt_data data{};
    return crypt_rn(password.c_str(), salt, &data, sizeof data);
}

// "Basic " and the Base64 of `login`.
std::string Authorization(const std::string& login) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = "Basic ";
    // Three bytes make four digits, and bytes past the end count as zero. For the login "a", bits
    // is 0x610000: its top two groups of six bits are 24 and 16, giving YQ, and as k is within the
    // size only up to 1, two '=' follow.
    for (size_t i = 0; i < login.size(); i += 3) {
        const auto byte = [&](size_t k) {
            return k < login.size() ? static_cast<unsigned char>(login[k]) : 0u;
        };
        const unsigned bits = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (size_t k = 0; k < 4; ++k)
            text += i + k <= login.size() ? kDigits[bits >> (18 - 6 * k) & 63] : '=';
    }
    return text;
}

TEST(WebConfig, ReadsTlsAndUsersAndRefusesWhatItDoesNotOffer) {
    const std::string hash = Bcrypt("secret");
    const WebConfigRead good = ReadWebConfig(
        "tls_server_config:\n  cert_file: server.crt\n"
        "  key_file: /keys/server.key\n  min_version: TLS13\n"
        "basic_auth_users:\n  prometheus: " +
            hash + "\n",
        "/etc/wr745n-exporter/web.yml");
    ASSERT_THAT(good.problems, ::testing::IsEmpty());
    ASSERT_TRUE(good.config.tls.has_value());
    // A relative path counts from the directory of the configuration file; the absolute key path
    // stays as it is.
    EXPECT_EQ(good.config.tls->cert_file, "/etc/wr745n-exporter/server.crt");
    EXPECT_EQ(good.config.tls->key_file, "/keys/server.key");
    EXPECT_EQ(good.config.users.at("prometheus"), hash);

    struct Case {
        std::string yaml;
        const char* problem;
    };
    const Case cases[] = {
        {"tls_server_config:\n  cert_file: a.crt\n", "w.yml:2: tls_server_config needs both"},
        {"tls_server_config:\n  cert_file: a\n  key_file: b\n  client_auth_type: "
         "RequireAndVerifyClientCert\n",
         "w.yml:4: client_auth_type is not supported by wr745n-exporter"},
        {"tls_server_config:\n  cert_file: a\n  key_file: b\n  min_version: TLS10\n",
         "min_version must be TLS12 or TLS13"},
        {"http_server_config:\n  http2: false\n", "http_server_config is not supported"},
        {"basic_auth_users:\n  alice: plain-text\n", "the hash of alice is no bcrypt hash"},
        {"basic_auth_users:\n  alice: $2y$10$abc\n", "is no bcrypt hash"},
        {"basic_auth_users:\n  \"a:b\": " + hash + "\n", "must not be empty nor hold ':'"},
        {"tls_config:\n  cert_file: a\n", "w.yml:1: unknown key \"tls_config\""},
        {"basic_auth_users: [alice]\n", "basic_auth_users must map user names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaml);
        const WebConfigRead read = ReadWebConfig(c.yaml, "w.yml");
        ASSERT_EQ(read.problems.size(), 1u) << ::testing::PrintToString(read.problems);
        EXPECT_THAT(read.problems[0], HasSubstr(c.problem));
    }
}

TEST(WebConfig, TheExampleIsValid) {
    const WebConfigRead example = ReadWebConfigFile(WR745N_EXAMPLE_WEB_CONFIG);
    EXPECT_THAT(example.problems, ::testing::IsEmpty());
    EXPECT_TRUE(example.config.tls.has_value());
    EXPECT_EQ(example.config.users.size(), 1u);
}

TEST(BasicAuth, OnlyAConfiguredUserWithItsPasswordPasses) {
    const BasicAuth auth({{"prometheus", Bcrypt("s3cret:x")}, {"grafana", Bcrypt("other")}});
    ASSERT_TRUE(auth.Enabled());
    struct Case {
        std::string header;
        bool passes;
    };
    // The first password has a colon itself, so a login must be split at its first colon only. The
    // login with a NUL has 20 characters, 19 of text and the NUL: a comparison as C strings would
    // stop before it and let it pass.
    const Case cases[] = {
        {Authorization("prometheus:s3cret:x"), true},
        {"basic " + Authorization("grafana:other").substr(6), true},
        {Authorization("prometheus:s3cret"), false},
        {Authorization("grafana:s3cret:x"), false},
        {Authorization("nobody:s3cret:x"), false},
        {Authorization("prometheus"), false},
        {Authorization(std::string("prometheus:s3cret:x\0", 20)), false},
        {"Bearer " + Authorization("prometheus:s3cret:x").substr(6), false},
        {"Basic ###", false},
        {"Basic cHJvbWV0aGV1cw", false},  // unpadded
        {"", false},
    };
    for (int round = 0; round < 2; ++round) {  // the second time from what it remembers
        for (const auto& c : cases) {
            SCOPED_TRACE(c.header);
            // In the second round a wrong password must still be refused, although the right one
            // of the same user was accepted before it.
            EXPECT_EQ(auth.Check(c.header), c.passes);
        }
    }
    EXPECT_FALSE(BasicAuth().Enabled());
}

}  // namespace
}  // namespace wr745n::exporter
