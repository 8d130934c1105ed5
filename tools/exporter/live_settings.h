// What a reload replaces: the configuration, the passwords it names and the
// web configuration's users. Probes take the settings that hold when they
// start; a reload that finds any problem keeps the settings it had.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "basic_auth.h"
#include "exporter_config.h"
#include "target_credentials.h"
#include "web_config.h"

namespace wr745n::exporter {

// Where the settings come from: the files and the command line's overrides.
struct SettingsSources {
    std::string config_path;
    std::optional<ListenAddress> listen;  // --web.listen-address, over the configuration's
    std::string web_config_path;          // empty: no TLS, no users
};

struct Settings {
    Settings(ExporterConfig config_read, CredentialTable table, WebConfig web_read)
        : config(std::move(config_read)),
          credentials(std::move(table)),
          web(std::move(web_read)),
          auth(web.users) {}

    ExporterConfig config;
    CredentialTable credentials;
    WebConfig web;
    BasicAuth auth;
};

struct SettingsRead {
    std::shared_ptr<const Settings> settings;  // null when there are problems
    std::vector<std::string> problems;         // every one found, "SOURCE:LINE: ..."
    // Read also when there are problems, for a check to try them as well.
    ListenAddress listen;
    std::optional<TlsFiles> tls;
    std::string web_source;
};

using WarningSink = std::function<void(const std::string&)>;

// Reads the configuration, every password file it names and the web
// configuration; `warn` hears of what works but should be looked at
// (a password file others may read, a default sent to any target).
SettingsRead ReadSettings(const SettingsSources& sources, const WarningSink& warn);

class LiveSettings {
public:
    LiveSettings(SettingsSources sources, std::shared_ptr<const Settings> first, WarningSink warn);

    std::shared_ptr<const Settings> Get() const;

    // Reads everything again. On any problem the settings stay as they were
    // and the problems are returned; what only a restart can change (where
    // the exporter listens, its call slots, its TLS files) is kept as it
    // runs, with a warning.
    std::vector<std::string> Reload();

private:
    const SettingsSources sources_;
    const WarningSink warn_;
    mutable std::mutex mutex_;
    std::shared_ptr<const Settings> settings_;
    std::mutex reloading_;  // one reload at a time
};

}  // namespace wr745n::exporter
