// The web configuration (--web.config.file), in the format of the exporter
// toolkit that Prometheus's own exporters share: TLS for the listener
// (tls_server_config with cert_file and key_file) and users that must log in
// with HTTP basic authorization (basic_auth_users, each with a bcrypt hash).
// Settings of that format the exporter does not offer are refused rather
// than ignored, so that nobody believes a listener guarded that is not.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wr745n::exporter {

struct TlsFiles {
    std::string cert_file;  // PEM, the certificate then its chain
    std::string key_file;   // PEM
    int min_version = 0;    // an OpenSSL TLS1_x_VERSION; 0: TLS 1.2
};

struct WebConfig {
    std::string source;
    std::optional<TlsFiles> tls;
    std::map<std::string, std::string> users;  // user name: bcrypt hash
};

struct WebConfigRead {
    WebConfig config;
    std::vector<std::string> problems;  // "SOURCE:LINE: what is wrong"
};

WebConfigRead ReadWebConfig(const std::string& yaml, const std::string& source);
WebConfigRead ReadWebConfigFile(const std::string& path);

}  // namespace wr745n::exporter
