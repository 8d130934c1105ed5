/*
 * Parses the web configuration's YAML into TLS files and basic-auth users, and collects what is
 * wrong with it as a list of problems. ReadWebConfigFile loads the text and passes it to
 * ReadWebConfig, which checks the top-level keys and gives each section to ReadTls or ReadUsers.
 * One YamlReader goes through all of them and gathers the problems, so the caller should look at
 * these before using the configuration.
 */
#include "web_config.h"

#include <crypt.h>
#include <openssl/ssl.h>

#include <fstream>
#include <sstream>

#include "yaml_reader.h"

namespace wr745n::exporter {

namespace {

// The format's keys that the exporter does not offer, with what they would do.
constexpr const char* kUnsupportedTls[] = {
    "client_auth_type",  "client_ca_file", "client_allowed_sans",         "cipher_suites",
    "curve_preferences", "max_version",    "prefer_server_cipher_suites",
};

// "$2y$", the cost, "$", 22 characters of salt and 31 of hash.
bool IsBcrypt(const std::string& hash) {
    // The parts add up to 60: 4 for the prefix, 2 for the cost, 1 for the "$" and 53 for salt and
    // hash. The length and prefix are tested first, so other formats that crypt knows are not
    // accepted.
    return hash.size() == 60 &&
           (hash.starts_with("$2a$") || hash.starts_with("$2b$") || hash.starts_with("$2y$")) &&
           crypt_checksalt(hash.c_str()) == CRYPT_SALT_OK;
}

TlsFiles ReadTls(YamlReader& r, const YAML::Node& node) {
    const std::string what = "tls_server_config";
    if (node.IsMap()) {
        for (const char* key : kUnsupportedTls) {
            if (node[key]) {
                r.Problem(node[key], std::string(key) +
                                         " is not supported by wr745n-exporter: "
                                         "leave it out");
            }
        }
    }
    // The unsupported keys are listed here too, since the loop above has already reported them
    // with a message of their own.
    r.CheckKeys(node, what,
                {"cert_file", "key_file", "min_version", "client_auth_type", "client_ca_file",
                 "client_allowed_sans", "cipher_suites", "curve_preferences", "max_version",
                 "prefer_server_cipher_suites"});
    if (!node["cert_file"] || !node["key_file"])
        r.Fail(node, what + " needs both cert_file and key_file");
    TlsFiles files;
    files.cert_file = r.FilePath(r.Text(node["cert_file"], "cert_file"));
    files.key_file = r.FilePath(r.Text(node["key_file"], "key_file"));
    // The key is optional: without it min_version keeps its default, and MakeTlsContext takes 0 as
    // TLS 1.2.
    if (const YAML::Node version = node["min_version"]) {
        const std::string name = r.Text(version, "min_version");
        if (name == "TLS12") {
            files.min_version = TLS1_2_VERSION;
        } else if (name == "TLS13") {
            files.min_version = TLS1_3_VERSION;
        } else {
            r.Fail(version, "min_version must be TLS12 or TLS13");
        }
    }
    return files;
}

std::map<std::string, std::string> ReadUsers(YamlReader& r, const YAML::Node& node) {
    if (!node.IsMap()) r.Fail(node, "basic_auth_users must map user names to bcrypt hashes");
    std::map<std::string, std::string> users;
    for (const auto& item : node) {
        r.Setting([&] {
            const std::string user = r.Text(item.first, "a user name");
            const std::string hash = r.Text(item.second, "the hash of " + user);
            // Basic authentication sends "user:password" and splits it at the first colon, so a
            // name that holds one could never match.
            if (user.empty() || user.find(':') != std::string::npos)
                r.Fail(item.first, "a user name must not be empty nor hold ':'");
            if (!IsBcrypt(hash)) {
                r.Fail(item.second, "the hash of " + user +
                                        " is no bcrypt hash: $2y$, the cost and 53 more "
                                        "characters, as htpasswd -nB or mkpasswd -m bcrypt "
                                        "writes it");
            }
            // emplace leaves an existing entry alone, so a repeated name is noticed here and does
            // not replace the first hash.
            if (!users.emplace(user, hash).second) r.Fail(item.first, user + " stands twice");
        });
    }
    return users;
}

}  // namespace

WebConfigRead ReadWebConfig(const std::string& yaml, const std::string& source) {
    WebConfigRead read;
    read.config.source = source;
    YamlReader r(source);
    const YAML::Node root = r.Load(yaml);
    // An empty document is valid: it yields no problems and a configuration with only its source
    // set.
    if (root.IsDefined() && !root.IsNull()) {
        r.Setting([&] {
            r.CheckKeys(root, "the web configuration",
                        {"tls_server_config", "basic_auth_users", "http_server_config"});
            if (const YAML::Node node = root["http_server_config"]) {
                // This section is reported but never read, and the other two are still checked, so
                // their problems can appear in the same run.
                r.Problem(node,
                          "http_server_config is not supported by wr745n-exporter: leave it out");
            }
            if (const YAML::Node node = root["tls_server_config"])
                r.Setting([&] { read.config.tls = ReadTls(r, node); });
            if (const YAML::Node node = root["basic_auth_users"])
                r.Setting([&] { read.config.users = ReadUsers(r, node); });
        });
    }
    read.problems = r.TakeProblems();
    return read;
}

WebConfigRead ReadWebConfigFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // With an empty file this sets the fail bit of `text`, not of `file`. The test below looks at
    // `file` alone, so an empty file is read as an empty configuration.
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        WebConfigRead read;
        read.config.source = path;
        // A file that cannot be read is reported in the same list as faults in its content, so
        // callers have one place to check.
        read.problems.push_back("cannot read the web configuration " + path +
                                ": check its path and rights");
        return read;
    }
    return ReadWebConfig(text.str(), path);
}

}  // namespace wr745n::exporter
