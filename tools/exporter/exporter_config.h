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
    bool version_labels = true;       // wr745n_info with the firmware and hardware versions
};

// A user name and the file that holds the password, as configured; a
// relative file is taken from the configuration's folder.
struct CredentialEntry {
    std::string user;
    std::string password_file;
    int line = 0;  // where the entry stands, for messages
};

// The default login and where it may be sent: only to targets inside
// `allowed_targets`, or to any target at all when the operator said so.
struct DefaultCredentials {
    CredentialEntry entry;
    std::vector<Ipv4Range> allowed_targets;
    bool allow_any_target = false;
};

struct ExporterConfig {
    std::string source;  // the file read, for messages
    ListenAddress listen;
    int concurrency = 32;                 // module calls in flight at most
    double timeout_seconds = 10;          // a probe's deadline without the scrape's header
    double timeout_margin_seconds = 0.5;  // kept back from the scrape's own timeout
    std::vector<ProbeModule> modules;     // the first is used when a probe names none
    std::vector<std::pair<std::string, CredentialEntry>> targets;  // by AddressKey
    std::vector<std::pair<Ipv4Range, CredentialEntry>> ranges;
    std::optional<DefaultCredentials> default_credentials;

    const ProbeModule* FindModule(const std::string& name) const;
};

// Each call slot is a thread, and so is each probe that waits for one.
inline constexpr int kMaxConcurrency = 1024;
// The longest a probe may be given, by the configuration or by a scrape's
// timeout header.
inline constexpr double kMaxTimeoutSeconds = 86400;

// Every problem found, each "SOURCE:LINE: what is wrong", one per line of
// what().
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// What was read, and every problem found on the way; what could be read
// of a setting with a problem keeps its default.
struct ConfigRead {
    ExporterConfig config;
    std::vector<std::string> problems;
};

// Password files are not read here.
ConfigRead ReadConfig(const std::string& yaml, const std::string& source);
ConfigRead ReadConfigFile(const std::string& path);

// The same, throwing ConfigError when there is any problem.
ExporterConfig ParseConfig(const std::string& yaml, const std::string& source);
ExporterConfig LoadConfig(const std::string& path);

}  // namespace wr745n::exporter
