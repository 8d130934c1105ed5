/*
 * Reads the configuration, credentials and web configuration into one constant Settings object,
 * and swaps that object while probes run. ReadSettings gathers the problems of all sources and
 * builds Settings only when there are none. Reload holds reloading_ throughout, but mutex_ only to
 * copy or replace the pointer, so Get never waits for files to be read. Whoever called Get keeps
 * the old object alive through its shared_ptr.
 */
#include "live_settings.h"

namespace wr745n::exporter {

namespace {

// Needs default_credentials to be set, which ReadSettings checks before the call.
std::string AnyTargetWarning(const ExporterConfig& config) {
    return config.source + ":" + std::to_string(config.default_credentials->entry.line) +
           ": the default login has allow_any_target: true: its password goes to any address "
           "a client of the exporter names in /probe?target=";
}

}  // namespace

SettingsRead ReadSettings(const SettingsSources& sources, const WarningSink& warn) {
    SettingsRead read;
    ConfigRead config = ReadConfigFile(sources.config_path);
    read.problems = std::move(config.problems);
    if (sources.listen) config.config.listen = *sources.listen;
    // Runs even when the configuration had problems, so that one pass reports those of the
    // credentials too.
    CredentialTable credentials = CredentialTable::Read(config.config, warn, &read.problems);
    WebConfigRead web;
    if (!sources.web_config_path.empty()) {
        web = ReadWebConfigFile(sources.web_config_path);
        read.problems.insert(read.problems.end(), web.problems.begin(), web.problems.end());
    }
    // Filled before the early return, so a check gets them despite problems, and before web.config
    // is moved away.
    read.listen = config.config.listen;
    read.tls = web.config.tls;
    read.web_source = web.config.source;
    if (!read.problems.empty()) return read;
    if (config.config.default_credentials && config.config.default_credentials->allow_any_target)
        warn(AnyTargetWarning(config.config));
    read.settings = std::make_shared<const Settings>(std::move(config.config),
                                                     std::move(credentials), std::move(web.config));
    return read;
}

LiveSettings::LiveSettings(SettingsSources sources, std::shared_ptr<const Settings> first,
                           WarningSink warn)
    : sources_(std::move(sources)), warn_(std::move(warn)), settings_(std::move(first)) {}

std::shared_ptr<const Settings> LiveSettings::Get() const {
    const std::lock_guard lock(mutex_);
    return settings_;
}

std::vector<std::string> LiveSettings::Reload() {
    // Covers reading and swapping together, so a slower reload cannot put older contents over
    // newer ones.
    const std::lock_guard one_at_a_time(reloading_);
    SettingsRead read = ReadSettings(sources_, warn_);
    if (!read.settings) return read.problems;
    const std::shared_ptr<const Settings> running = Get();
    const ExporterConfig& now = running->config;
    const ExporterConfig& next = read.settings->config;
    const auto kept = [&](const std::string& file, const char* what) {
        warn_(file + ": " + what + " changed; it takes effect when the exporter is restarted");
    };
    if (next.listen.host != now.listen.host || next.listen.port != now.listen.port)
        kept(sources_.config_path, "listen");
    if (next.concurrency != now.concurrency) kept(sources_.config_path, "concurrency");
    // The first test catches TLS being set on one side only; past it, a set tls means running_tls
    // may be dereferenced too.
    const auto& tls = read.settings->web.tls;
    const auto& running_tls = running->web.tls;
    if (tls.has_value() != running_tls.has_value() ||
        (tls &&
         (tls->cert_file != running_tls->cert_file || tls->key_file != running_tls->key_file ||
          tls->min_version != running_tls->min_version)))
        kept(sources_.web_config_path, "tls_server_config");
    // running still holds the old settings, so if they are freed here, that happens after this
    // lock is released.
    const std::lock_guard lock(mutex_);
    settings_ = std::move(read.settings);
    return {};
}

}  // namespace wr745n::exporter
