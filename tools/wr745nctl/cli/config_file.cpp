/*
 * Finds the configuration file, reads it line by line and feeds the values to the CLI11 options of
 * the command line, so that both go through the same callbacks. ApplyConfigFile picks the file,
 * ReadConfig numbers the lines and drops comments, and ApplyLine checks a line and sets its
 * option. The command line has to be parsed first, because an option that already has a result is
 * left alone. The first mistake throws, and options set by earlier lines stay set.
 */
#include "cli/config_file.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/host_library.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Where(const std::string& path, int line) {
    return path + " line " + std::to_string(line);
}

// The options the file may set, by their long names.
std::vector<CLI::Option*> ConfigOptions(CLI::App& app) {
    // Callers take get_lnames().front() of these, so a configurable option needs a long name.
    return app.get_options([](const CLI::Option* option) { return option->get_configurable(); });
}

std::string KnownKeys(CLI::App& app) {
    std::string keys;
    for (const CLI::Option* option : ConfigOptions(app)) {
        keys += (keys.empty() ? "" : ", ") + option->get_lnames().front();
    }
    return keys;
}

// An absolute directory from the environment variable, or empty.
std::string AbsoluteDirectory(const char* variable) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read before any thread starts
    const char* value = std::getenv(variable);
    // An empty value fails the '/' test too, so unset, empty and relative are treated alike.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// A file the configuration names, as the tool opens it.
std::string ResolvePath(const std::string& value, const fs::path& config_directory) {
    if (value.starts_with("~/")) {
        // As a shell reads it: "~//x" is x in the home directory, where
        // joining paths would make it /x.
        const std::string home = AbsoluteDirectory("HOME");
        // substr(1) keeps the slash: "~/pw" with HOME=/home/u gives "/home/u/pw". Without a usable
        // HOME the value falls through and counts as relative to the configuration's directory.
        if (!home.empty()) return home + value.substr(1);
    }
    const fs::path path(value);
    return path.is_absolute() ? value : (config_directory / path).string();
}

CLI::Option& ConfigOption(CLI::App& app, const std::string& key, const std::string& where) {
    for (CLI::Option* option : ConfigOptions(app)) {
        if (option->get_lnames().front() == key) return *option;
    }
    // Reached only when no configurable option has this name, to give a more helpful message than
    // "unknown key".
    if (key == "password" || key == "secret" || key == "key") {
        throw UsageError(where +
                         ": a secret does not belong in the configuration file; name a "
                         "file that holds it with password-file");
    }
    throw UsageError(where + ": unknown key \"" + key + "\" (known keys: " + KnownKeys(app) + ")");
}

// One `key = value` line; `seen` holds the keys of the lines before it.
void ApplyLine(const std::string& line, const std::string& where, int number,
               const fs::path& directory, std::map<std::string, int>& seen, CLI::App& app) {
    // The first "=" splits the line, so "user = a=b" sets user to "a=b".
    const auto equals = line.find('=');
    if (equals == std::string::npos) throw UsageError(where + ": expected key = value");
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    CLI::Option& option = ConfigOption(app, key, where);
    // Keys are recorded even when the command line wins below. Without this check a repeated key
    // would be dropped silently, since the first one already gives the option a result.
    if (const auto [earlier, fresh] = seen.emplace(key, number); !fresh) {
        throw UsageError(where + ": " + key + " is set already on line " +
                         std::to_string(earlier->second));
    }
    if (value.empty()) throw UsageError(where + ": " + key + " has no value");
    if (option.count() > 0) return;  // the command line wins
    const std::string& value_name = option.get_option_text();
    // The value name shown in --help also decides whether the value is a path, so renaming FILE or
    // PATH in the option table changes how values are resolved.
    const bool names_file = value_name == "FILE" || value_name == "PATH";
    try {
        option.add_result(names_file ? ResolvePath(value, directory) : value);
        // Parsing is over by now, so the callback that stores the value has to be run by hand.
        option.run_callback();
    } catch (const UsageError& error) {
        throw UsageError(where + ": " + error.text);
    }
}

void ReadConfig(const std::string& path, CLI::App& app) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("cannot read the configuration file " + path);
    // Empty for a bare file name such as "conf"; joining then leaves relative values relative to
    // the current directory.
    const fs::path directory = fs::path(path).parent_path();
    std::map<std::string, int> seen;  // key, line
    std::string text;
    for (int number = 1;; ++number) {
        const LineRead read = ReadBoundedLine(file, &text);
        if (read == LineRead::End) break;
        if (read == LineRead::Failed)
            throw UsageError("cannot read the configuration file " + path);
        const std::string where = Where(path, number);
        if (read == LineRead::TooLong) {
            throw UsageError(where + " is longer than " + std::to_string(kMaxInputLine) + " bytes");
        }
        const std::string line = Trim(text);
        // Only a leading # makes a comment: "user = a#b" keeps its "#b".
        if (!line.empty() && line[0] != '#') ApplyLine(line, where, number, directory, seen, app);
    }
}

}  // namespace

std::string DefaultConfigPath() {
    std::string base = AbsoluteDirectory("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = AbsoluteDirectory("HOME");
        if (home.empty()) return {};
        base = home + "/.config";
    }
    return base + "/wr745nctl/config";
}

void ApplyConfigFile(const std::string& path, CLI::App& app) {
    if (!path.empty()) {
        ReadConfig(path, app);
        return;
    }
    const std::string default_path = DefaultConfigPath();
    // With an error_code a failed lookup does not throw; it counts as no default file, which is no
    // error, unlike an unreadable file named by --config.
    std::error_code ignored;
    if (default_path.empty() || !fs::exists(default_path, ignored)) return;
    ReadConfig(default_path, app);
}

}  // namespace wr745n::ctl
