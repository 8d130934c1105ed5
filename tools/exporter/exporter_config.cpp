#include "exporter_config.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "common/router_address.h"

namespace wr745n::exporter {

namespace {

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    [[noreturn]] void Fail(const YAML::Node& where, const std::string& message) const {
        const YAML::Mark mark = where.Mark();
        const std::string line = mark.is_null() ? "" : ":" + std::to_string(mark.line + 1);
        throw ConfigError(source_ + line + ": " + message);
    }

    int Line(const YAML::Node& node) const {
        return node.Mark().is_null() ? 0 : node.Mark().line + 1;
    }

    // Every key of `map` must be one of `known`, and none may stand twice.
    void CheckKeys(const YAML::Node& map, const std::string& what,
                   std::initializer_list<std::string_view> known) const {
        if (!map.IsMap()) Fail(map, what + " must be a mapping of keys to values");
        std::vector<std::string> seen;
        for (const auto& item : map) {
            const std::string key = Text(item.first, "a key");
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(item.first, UnknownKey(key, what, known));
            }
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                std::string message = "\"" + key + "\" stands twice in ";
                Fail(item.first, message += what);
            }
            seen.push_back(key);
        }
    }

    std::string Text(const YAML::Node& node, const std::string& what) const {
        if (!node.IsScalar()) Fail(node, what + " must be a single value");
        return node.Scalar();
    }

    int WholeNumber(const YAML::Node& node, const std::string& what, int low, int high) const {
        int value = 0;
        if (!node.IsScalar() || !YAML::convert<int>::decode(node, value) || value < low ||
            value > high) {
            Fail(node, what + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high));
        }
        return value;
    }

    double Seconds(const YAML::Node& node, const std::string& what, bool zero_allowed) const {
        double value = 0;
        if (!node.IsScalar() || !YAML::convert<double>::decode(node, value) ||
            !std::isfinite(value) || value < 0 || (value == 0 && !zero_allowed) || value > 86400) {
            Fail(node, what + " must be a number of seconds" +
                           (zero_allowed ? ", 0 or more" : " above 0") + " (e.g. 2.5)");
        }
        return value;
    }

    bool Flag(const YAML::Node& node, const std::string& what) const {
        bool value = false;
        if (!node.IsScalar() || !YAML::convert<bool>::decode(node, value))
            Fail(node, what + " must be true or false");
        return value;
    }

private:
    static std::string UnknownKey(const std::string& key, const std::string& what,
                                  std::initializer_list<std::string_view> known) {
        std::string message = "unknown key \"" + key + "\" in " + what + " (known: ";
        for (const auto& name : known) {
            if (name != *known.begin()) message += ", ";
            message += name;
        }
        return message + ")";
    }

    const std::string& source_;
};

bool IsModuleName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::vector<ProbeModule> BuiltInModules() {
    return {{"basic", MetricSet::Basic, false}, {"full", MetricSet::Full, false}};
}

std::vector<ProbeModule> ReadModules(const Reader& r, const YAML::Node& node) {
    if (!node.IsMap() || node.size() == 0)
        r.Fail(node, "modules must map at least one module name to its settings");
    std::vector<ProbeModule> modules;
    for (const auto& item : node) {
        ProbeModule module;
        module.name = r.Text(item.first, "a module name");
        if (!IsModuleName(module.name)) {
            r.Fail(item.first, "module name \"" + module.name +
                                   "\" may hold only letters, digits, '_' and '-'");
        }
        for (const auto& known : modules) {
            if (known.name == module.name)
                r.Fail(item.first, "module \"" + module.name + "\" is defined twice");
        }
        const std::string what = "module " + module.name;
        const YAML::Node& settings = item.second;
        r.CheckKeys(settings, what, {"metrics", "network_name_label"});
        if (!settings["metrics"]) r.Fail(item.first, what + " needs metrics: basic or full");
        const std::string metrics = r.Text(settings["metrics"], "metrics");
        if (metrics == "full") {
            module.metrics = MetricSet::Full;
        } else if (metrics != "basic") {
            std::string message = what + ": metrics must be basic or full, not \"";
            r.Fail(settings["metrics"], message += metrics + "\"");
        }
        if (settings["network_name_label"]) {
            module.network_name_label =
                r.Flag(settings["network_name_label"], "network_name_label");
        }
        if (module.network_name_label && module.metrics != MetricSet::Full) {
            r.Fail(
                settings["network_name_label"],
                what +
                    ": network_name_label needs metrics: full, which reads the wireless network");
        }
        modules.push_back(module);
    }
    return modules;
}

CredentialEntry ReadEntry(const Reader& r, const YAML::Node& node, const std::string& what) {
    if (node.IsMap() && node["password"]) {
        r.Fail(node["password"], what +
                                     ": a password never stands in the configuration; put it "
                                     "alone on the first line of a file readable by the "
                                     "exporter only and name that file with password_file");
    }
    r.CheckKeys(node, what, {"user", "password_file"});
    if (!node["user"] || !node["password_file"])
        r.Fail(node, what + " needs both user and password_file");
    CredentialEntry entry;
    entry.user = r.Text(node["user"], "user");
    entry.password_file = r.Text(node["password_file"], "password_file");
    if (entry.password_file.empty())
        r.Fail(node["password_file"], what + ": password_file is empty");
    entry.line = r.Line(node);
    return entry;
}

void ReadCredentials(const Reader& r, const YAML::Node& node, ExporterConfig* config) {
    r.CheckKeys(node, "credentials", {"default", "ranges", "targets"});
    if (node["default"])
        config->default_credentials = ReadEntry(r, node["default"], "credentials default");
    if (const YAML::Node ranges = node["ranges"]) {
        if (!ranges.IsMap())
            r.Fail(ranges, "ranges must map IPv4 ranges (10.20.0.0/16) to credentials");
        for (const auto& item : ranges) {
            std::string error;
            const auto range = ParseIpv4Range(r.Text(item.first, "a range"), &error);
            if (!range) r.Fail(item.first, error);
            for (const auto& known : config->ranges) {
                if (known.first.network == range->network && known.first.prefix == range->prefix)
                    r.Fail(item.first, "range " + range->Text() + " stands twice");
            }
            config->ranges.emplace_back(*range,
                                        ReadEntry(r, item.second, "range " + range->Text()));
        }
    }
    if (const YAML::Node targets = node["targets"]) {
        if (!targets.IsMap()) r.Fail(targets, "targets must map router addresses to credentials");
        for (const auto& item : targets) {
            const std::string address = TargetKey(r.Text(item.first, "a target"));
            if (!IsUsableRouterAddress(address)) {
                r.Fail(item.first, "target \"" + address +
                                       "\" is no router address (a host name or four numbers "
                                       "0-255 without leading zeros)");
            }
            for (const auto& known : config->targets) {
                if (known.first == address)
                    r.Fail(item.first, "target " + address + " stands twice");
            }
            config->targets.emplace_back(address, ReadEntry(r, item.second, "target " + address));
        }
    }
}

}  // namespace

std::string TargetKey(std::string_view address) {
    std::string key(address);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

const ProbeModule* ExporterConfig::FindModule(const std::string& name) const {
    for (const auto& module : modules) {
        if (module.name == name) return &module;
    }
    return nullptr;
}

ExporterConfig ParseConfig(const std::string& yaml, const std::string& source) {
    ExporterConfig config;
    config.source = source;
    config.modules = BuiltInModules();
    const Reader r(source);
    YAML::Node root;
    try {
        root = YAML::Load(yaml);
    } catch (const YAML::ParserException& error) {
        throw ConfigError(source + ":" + std::to_string(error.mark.line + 1) + ": " + error.msg);
    }
    if (root.IsNull()) return config;
    r.CheckKeys(root, "the configuration",
                {"listen", "concurrency", "timeout_seconds", "timeout_margin_seconds", "modules",
                 "credentials"});
    if (const YAML::Node listen = root["listen"]) {
        std::string error;
        const auto address = ParseListenAddress(r.Text(listen, "listen"), &error);
        if (!address) r.Fail(listen, "listen: " + error);
        config.listen = *address;
    }
    if (const YAML::Node node = root["concurrency"])
        config.concurrency = r.WholeNumber(node, "concurrency", 1, kMaxConcurrency);
    if (const YAML::Node node = root["timeout_seconds"])
        config.timeout_seconds = r.Seconds(node, "timeout_seconds", false);
    if (const YAML::Node node = root["timeout_margin_seconds"])
        config.timeout_margin_seconds = r.Seconds(node, "timeout_margin_seconds", true);
    if (const YAML::Node node = root["modules"]) config.modules = ReadModules(r, node);
    if (const YAML::Node node = root["credentials"]) ReadCredentials(r, node, &config);
    return config;
}

ExporterConfig LoadConfig(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ConfigError("cannot read the configuration " + path + ": check its path and rights");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw ConfigError("cannot read the configuration " + path);
    return ParseConfig(text.str(), path);
}

}  // namespace wr745n::exporter
