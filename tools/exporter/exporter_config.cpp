/*
 * Turns YAML text into an ExporterConfig and gathers the problems met on the way instead of
 * stopping at the first. ReadConfig sets the defaults, then ReadSettings hands the keys it finds
 * to readers that run inside r.Setting, so trouble in one key leaves the others to be read. A
 * value is complete before it is stored, so a failed one leaves the default or the earlier entries
 * in place. The YamlReader carries the problems through all of this and gives them up at the end;
 * ParseConfig and LoadConfig turn them into one ConfigError.
 */
#include "exporter_config.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

#include "common/router_address.h"
#include "host/address_key.h"
#include "yaml_reader.h"

namespace wr745n::exporter {

namespace {

// Compares against ASCII ranges, so the answer depends neither on the locale nor on the sign of
// char: "wan-2" passes, "wan.2" and the empty name do not.
bool IsModuleName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// The order counts: the first module is the one used when a probe names none, so here it is basic.
// A modules key in the file replaces this list and does not add to it.
std::vector<ProbeModule> BuiltInModules() {
    return {{"basic", MetricSet::Basic, false, true}, {"full", MetricSet::Full, false, true}};
}

// Checks one module against those already accepted in `known` and returns it complete. The code
// below an r.Fail counts on Fail not coming back.
ProbeModule ReadModule(YamlReader& r, const YAML::Node& name, const YAML::Node& settings,
                       const std::vector<ProbeModule>& known) {
    ProbeModule module;
    module.name = r.Text(name, "a module name");
    if (!IsModuleName(module.name)) {
        r.Fail(name,
               "module name \"" + module.name + "\" may hold only letters, digits, '_' and '-'");
    }
    for (const auto& other : known) {
        if (other.name == module.name)
            r.Fail(name, "module \"" + module.name + "\" is defined twice");
    }
    const std::string what = "module " + module.name;
    r.CheckKeys(settings, what, {"metrics", "network_name_label", "version_labels"});
    if (!settings["metrics"]) r.Fail(name, what + " needs metrics: basic or full");
    const std::string metrics = r.Text(settings["metrics"], "metrics");
    if (metrics == "full") {
        // Basic is ProbeModule's default, so only full needs an assignment; any other word is
        // refused.
        module.metrics = MetricSet::Full;
    } else if (metrics != "basic") {
        r.Fail(settings["metrics"],
               what + ": metrics must be basic or full, not \"" + metrics + "\"");
    }
    if (settings["version_labels"])
        module.version_labels = r.Flag(settings["version_labels"], "version_labels");
    if (settings["network_name_label"]) {
        module.network_name_label = r.Flag(settings["network_name_label"], "network_name_label");
    }
    // Checked after both settings are read, so their order in the file does not matter.
    if (module.network_name_label && module.metrics != MetricSet::Full) {
        r.Fail(settings["network_name_label"],
               what + ": network_name_label needs metrics: full, which reads the wireless network");
    }
    return module;
}

std::vector<ProbeModule> ReadModules(YamlReader& r, const YAML::Node& node) {
    if (!node.IsMap() || node.size() == 0)
        r.Fail(node, "modules must map at least one module name to its settings");
    std::vector<ProbeModule> modules;
    // ReadModule finishes before push_back runs, so a module with a problem is left out and the
    // next one is compared with the good ones only.
    for (const auto& item : node)
        r.Setting([&] { modules.push_back(ReadModule(r, item.first, item.second, modules)); });
    // This must not go on to the return: ReadSettings would then put an empty list in place of the
    // built-in modules.
    if (modules.empty()) r.Skip();  // every module had a problem
    return modules;
}

CredentialEntry ReadEntry(YamlReader& r, const YAML::Node& node, const std::string& what,
                          std::initializer_list<std::string_view> keys = {"user",
                                                                          "password_file"}) {
    // Subscripting a scalar throws in yaml-cpp, hence IsMap first. The test stands before
    // CheckKeys, whose list does not hold password, so that this mistake gets the message that
    // tells the way out.
    if (node.IsMap() && node["password"]) {
        r.Fail(node["password"], what +
                                     ": a password never stands in the configuration; put it "
                                     "alone on the first line of a file readable by the "
                                     "exporter only and name that file with password_file");
    }
    r.CheckKeys(node, what, keys);
    if (!node["user"] || !node["password_file"])
        r.Fail(node, what + " needs both user and password_file");
    CredentialEntry entry;
    entry.user = r.Text(node["user"], "user");
    entry.password_file = r.Text(node["password_file"], "password_file");
    // Tested before FilePath, so that an empty name is not resolved to a path.
    if (entry.password_file.empty())
        r.Fail(node["password_file"], what + ": password_file is empty");
    entry.password_file = r.FilePath(entry.password_file);
    entry.line = r.Line(node);
    return entry;
}

// Notes a bad range with Problem, not Fail, so the caller gets nullopt and can go on: a list with
// two bad ranges has both reported in one reading.
std::optional<Ipv4Range> ReadRange(YamlReader& r, const YAML::Node& node, const std::string& what) {
    std::string error;
    const auto range = ParseIpv4Range(r.Text(node, what), &error);
    if (!range) r.Problem(node, error);
    return range;
}

// The default login needs an explicit scope, either allowed_targets or allow_any_target: true, but
// not both. allow_any_target: false alone counts as no scope and fails; beside allowed_targets it
// is accepted.
DefaultCredentials ReadDefault(YamlReader& r, const YAML::Node& node) {
    const std::string what = "credentials default";
    DefaultCredentials fallback;
    fallback.entry =
        ReadEntry(r, node, what, {"user", "password_file", "allowed_targets", "allow_any_target"});
    if (node["allow_any_target"])
        fallback.allow_any_target = r.Flag(node["allow_any_target"], "allow_any_target");
    if (const YAML::Node allowed = node["allowed_targets"]) {
        if (!allowed.IsSequence() || allowed.size() == 0)
            r.Fail(allowed, "allowed_targets must list IPv4 ranges, e.g. [10.20.0.0/16]");
        for (const auto& item : allowed) {
            if (const auto range = ReadRange(r, item, "a range of allowed_targets"))
                fallback.allowed_targets.push_back(*range);
        }
        if (fallback.allow_any_target)
            r.Fail(node["allow_any_target"],
                   what + ": allow_any_target: true and allowed_targets exclude each other");
    } else if (!fallback.allow_any_target) {
        r.Fail(node, what +
                         " must say where its password may be sent: allowed_targets: [RANGE, ...] "
                         "(e.g. [10.20.0.0/16]), or allow_any_target: true for any address a "
                         "client of the exporter names");
    }
    return fallback;
}

void ReadRanges(YamlReader& r, const YAML::Node& ranges, ExporterConfig* config) {
    if (!ranges.IsMap())
        r.Fail(ranges, "ranges must map IPv4 ranges (10.20.0.0/16) to credentials");
    for (const auto& item : ranges) {
        r.Setting([&] {
            const auto range = ReadRange(r, item.first, "a range");
            // ReadRange has already noted the problem; this leaves only the current item.
            if (!range) return;
            for (const auto& known : config->ranges) {
                if (known.first.network == range->network && known.first.prefix == range->prefix)
                    r.Fail(item.first, "range " + range->Text() + " stands twice");
            }
            // The arguments are evaluated before emplace_back runs, so a faulty entry adds no
            // range.
            config->ranges.emplace_back(*range,
                                        ReadEntry(r, item.second, "range " + range->Text()));
        });
    }
}

void ReadTargets(YamlReader& r, const YAML::Node& targets, ExporterConfig* config) {
    if (!targets.IsMap()) r.Fail(targets, "targets must map router addresses to credentials");
    for (const auto& item : targets) {
        r.Setting([&] {
            const std::string written = r.Text(item.first, "a target");
            if (!IsUsableRouterAddress(written)) {
                r.Fail(item.first, "target \"" + written +
                                       "\" is no router address (a host name or four numbers "
                                       "0-255 without leading zeros)");
            }
            // Duplicates are sought by key, not by spelling, so two spellings that share a key
            // clash. The key is also what the config stores, so a lookup has to use AddressKey
            // too.
            const std::string address = host::AddressKey(written);
            for (const auto& known : config->targets) {
                if (known.first == address)
                    r.Fail(item.first, "target " + address + " stands twice");
            }
            config->targets.emplace_back(address, ReadEntry(r, item.second, "target " + address));
        });
    }
}

// Each of the three parts has its own Setting, so a mistake in default does not hide those in
// ranges or targets.
void ReadCredentials(YamlReader& r, const YAML::Node& node, ExporterConfig* config) {
    r.CheckKeys(node, "credentials", {"default", "ranges", "targets"});
    if (const YAML::Node fallback = node["default"])
        r.Setting([&] { config->default_credentials = ReadDefault(r, fallback); });
    if (const YAML::Node ranges = node["ranges"]) r.Setting([&] { ReadRanges(r, ranges, config); });
    if (const YAML::Node targets = node["targets"])
        r.Setting([&] { ReadTargets(r, targets, config); });
}

// Touches only the settings present in the file; the absent ones keep the defaults that
// ExporterConfig and ReadConfig gave them.
void ReadSettings(YamlReader& r, const YAML::Node& root, ExporterConfig* config) {
    r.CheckKeys(root, "the configuration",
                {"listen", "concurrency", "timeout_seconds", "timeout_margin_seconds", "modules",
                 "credentials"});
    if (const YAML::Node listen = root["listen"]) {
        r.Setting([&] {
            std::string error;
            const auto address = ParseListenAddress(r.Text(listen, "listen"), &error);
            if (!address) r.Fail(listen, "listen: " + error);
            config->listen = *address;
        });
    }
    if (const YAML::Node node = root["concurrency"])
        r.Setting(
            [&] { config->concurrency = r.WholeNumber(node, "concurrency", 1, kMaxConcurrency); });
    if (const YAML::Node node = root["timeout_seconds"])
        r.Setting([&] {
            config->timeout_seconds = r.Seconds(node, "timeout_seconds", false, kMaxTimeoutSeconds);
        });
    if (const YAML::Node node = root["timeout_margin_seconds"]) {
        r.Setting([&] {
            config->timeout_margin_seconds =
                r.Seconds(node, "timeout_margin_seconds", true, kMaxTimeoutSeconds);
        });
    }
    if (const YAML::Node node = root["modules"])
        r.Setting([&] { config->modules = ReadModules(r, node); });
    if (const YAML::Node node = root["credentials"])
        r.Setting([&] { ReadCredentials(r, node, config); });
}

// Puts a line break between lines and none at the end: "a" and "b" give "a\nb", and an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

// The base class is initialized before the member, so Joined reads the problems before they are
// moved away.
ConfigError::ConfigError(std::vector<std::string> problems)
    : std::runtime_error(Joined(problems)), problems_(std::move(problems)) {}

// The pointer leads into `modules`: it holds only while this config lives and the list is
// unchanged. It is null when no module has the name.
const ProbeModule* ExporterConfig::FindModule(const std::string& name) const {
    for (const auto& module : modules) {
        if (module.name == name) return &module;
    }
    return nullptr;
}

ConfigRead ReadConfig(const std::string& yaml, const std::string& source) {
    ConfigRead read;
    read.config.source = source;
    read.config.modules = BuiltInModules();
    YamlReader r(source);
    const YAML::Node root = r.Load(yaml);
    // An undefined or null root is no problem in itself: ReadSettings is skipped and the defaults
    // stand.
    if (root.IsDefined() && !root.IsNull()) r.Setting([&] { ReadSettings(r, root, &read.config); });
    read.problems = r.TakeProblems();
    return read;
}

ConfigRead ReadConfigFile(const std::string& path) {
    ConfigRead read;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    // Only the state of `file` is tested. An empty file sets the fail bit on `text` instead, so it
    // still reaches ReadConfig as an empty string.
    if (!file || file.bad()) {
        read.config.source = path;
        read.config.modules = BuiltInModules();
        read.problems.push_back("cannot read the configuration " + path +
                                ": check its path and rights");
        return read;
    }
    return ReadConfig(text.str(), path);
}

ExporterConfig ParseConfig(const std::string& yaml, const std::string& source) {
    ConfigRead read = ReadConfig(yaml, source);
    if (!read.problems.empty()) throw ConfigError(std::move(read.problems));
    // `read.config` is a member, not a local variable, so without std::move the return would copy
    // it.
    return std::move(read.config);
}

ExporterConfig LoadConfig(const std::string& path) {
    ConfigRead read = ReadConfigFile(path);
    if (!read.problems.empty()) throw ConfigError(std::move(read.problems));
    return std::move(read.config);
}

}  // namespace wr745n::exporter
