// The exporter's configuration, read from YAML: where it listens, how many
// module calls may run at once, how long a probe may take, the probe modules
// and the credentials per target, per IPv4 range and by default. Passwords
// never stand in it: each credential names a password file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ipv4_range.h"
#include "listen_address.h"

namespace wr745n::exporter {

inline constexpr const char* kDefaultConfigPath = "/etc/wr745n-exporter/config.yml";

// What a probe reads: `basic` the model, the versions and the WAN link;
// `full` also the wireless network and the attached hosts.
enum class MetricSet { Basic, Full };

struct ProbeModule {
    std::string name;
    MetricSet metrics = MetricSet::Basic;
    bool network_name_label = false;  // the wireless network's name as a label
};

// A user name and the file that holds the password, as configured.
struct CredentialEntry {
    std::string user;
    std::string password_file;
    int line = 0;  // where the entry stands, for messages
};

struct ExporterConfig {
    std::string source;  // the file read, for messages
    ListenAddress listen;
    int concurrency = 32;                 // module calls in flight at most
    double timeout_seconds = 10;          // a probe's deadline without the scrape's header
    double timeout_margin_seconds = 0.5;  // kept back from the scrape's own timeout
    std::vector<ProbeModule> modules;     // the first is used when a probe names none
    std::vector<std::pair<std::string, CredentialEntry>> targets;  // by address, lower case
    std::vector<std::pair<Ipv4Range, CredentialEntry>> ranges;
    std::optional<CredentialEntry> default_credentials;

    const ProbeModule* FindModule(const std::string& name) const;
};

// Each call slot is a thread, and so is each probe that waits for one.
inline constexpr int kMaxConcurrency = 1024;

// "SOURCE:LINE: what is wrong".
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How targets are compared: host names ignore case.
std::string TargetKey(std::string_view address);

// Throws ConfigError. Password files are not read here.
ExporterConfig ParseConfig(const std::string& yaml, const std::string& source);
ExporterConfig LoadConfig(const std::string& path);

}  // namespace wr745n::exporter
