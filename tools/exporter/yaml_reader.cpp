/*
 * Checks a parsed YAML document node by node and gathers what is wrong in problems_, so that
 * reading goes on past a bad setting. Problem only records; Fail records and then throws
 * SkipSetting, which Setting catches. CheckKeys, Text, WholeNumber, Seconds and Flag may all call
 * Fail, so they belong inside a Setting callback, or the exception leaves the reader.
 */
#include "yaml_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "echoed_text.h"

namespace wr745n::exporter {

namespace {

std::string UnknownKey(const std::string& key, const std::string& what,
                       std::initializer_list<std::string_view> known) {
    std::string message = "unknown key \"" + key + "\" in " + what + " (known: ";
    for (const auto& name : known) {
        if (name != *known.begin()) message += ", ";
        message += name;
    }
    return message + ")";
}

std::string LineSuffix(const YAML::Mark& mark) {
    return mark.is_null() ? "" : ":" + std::to_string(mark.line + 1);
}

}  // namespace

// Callers should test the result for being defined: on the undefined node CheckKeys would record a
// second problem for the same bad text.
YAML::Node YamlReader::Load(const std::string& yaml) {
    try {
        return YAML::Load(yaml);
    } catch (const YAML::Exception& error) {
        problems_.push_back(EchoedText(source_ + LineSuffix(error.mark) + ": " + error.msg));
        return YAML::Node(YAML::NodeType::Undefined);
    }
}

void YamlReader::Problem(const YAML::Node& where, const std::string& message) {
    problems_.push_back(EchoedText(source_ + LineSuffix(where.Mark()) + ": " + message));
}

void YamlReader::Fail(const YAML::Node& where, const std::string& message) {
    Problem(where, message);
    throw SkipSetting{};
}

int YamlReader::Line(const YAML::Node& node) const {
    return node.Mark().is_null() ? 0 : node.Mark().line + 1;
}

void YamlReader::CheckKeys(const YAML::Node& map, const std::string& what,
                           std::initializer_list<std::string_view> known) {
    if (!map.IsMap()) Fail(map, what + " must be a mapping of keys to values");
    std::vector<std::string> seen;
    // The iteration yields a repeated key each time it stands, while a lookup by key yields one
    // value; without this check the other would be dropped silently.
    for (const auto& item : map) {
        if (!item.first.IsScalar()) {
            Problem(item.first, "a key of " + what + " must be a single value");
            continue;
        }
        const std::string& key = item.first.Scalar();
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            Problem(item.first, UnknownKey(key, what, known));
        } else if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            std::string message = "\"" + key;
            Problem(item.first, message += "\" stands twice in " + what);
        }
        seen.push_back(key);
    }
}

std::string YamlReader::Text(const YAML::Node& node, const std::string& what) {
    if (!node.IsScalar()) Fail(node, what + " must be a single value");
    return node.Scalar();
}

// The order of the tests matters: value is compared with the range only once decoding has set it.
int YamlReader::WholeNumber(const YAML::Node& node, const std::string& what, int low, int high) {
    int value = 0;
    if (!node.IsScalar() || !YAML::convert<int>::decode(node, value) || value < low ||
        value > high) {
        Fail(node, what + " must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high));
    }
    return value;
}

double YamlReader::Seconds(const YAML::Node& node, const std::string& what, bool zero_allowed,
                           double most) {
    double value = 0;
    // YAML has .nan and .inf as numbers. NaN compares false with everything, so without isfinite
    // it would pass the range tests.
    if (!node.IsScalar() || !YAML::convert<double>::decode(node, value) || !std::isfinite(value) ||
        value < 0 || (value == 0 && !zero_allowed) || value > most) {
        Fail(node, what + " must be a number of seconds" +
                       (zero_allowed ? ", 0 or more" : " above 0") + ", at most " +
                       std::to_string(static_cast<long>(most)) + " (e.g. 2.5)");
    }
    return value;
}

bool YamlReader::Flag(const YAML::Node& node, const std::string& what) {
    bool value = false;
    if (!node.IsScalar() || !YAML::convert<bool>::decode(node, value))
        Fail(node, what + " must be true or false");
    return value;
}

// With source_ "/etc/x/web.yml", "tls/a.pem" becomes "/etc/x/tls/a.pem". With source_ "web.yml"
// the name stays as it is, relative to the working directory.
std::string YamlReader::FilePath(const std::string& file) const {
    const std::filesystem::path path(file);
    const std::filesystem::path folder = std::filesystem::path(source_).parent_path();
    return path.is_absolute() || folder.empty() ? file : (folder / path).string();
}

}  // namespace wr745n::exporter
