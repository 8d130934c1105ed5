// Reads the exporter's YAML files (its configuration, the web
// configuration) setting by setting, so that one run reports every problem
// of a file, each as "SOURCE:LINE: what is wrong", instead of the first.
// What a problem quotes of the file is escaped (EchoedText): each problem
// stays one line.
#pragma once

#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::exporter {

class YamlReader {
public:
    explicit YamlReader(std::string source) : source_(std::move(source)) {}

    // The document; an undefined node, with the problem recorded, when the
    // text is no YAML.
    YAML::Node Load(const std::string& yaml);

    void Problem(const YAML::Node& where, const std::string& message);
    // Records the problem and leaves the setting being read (see Setting).
    [[noreturn]] void Fail(const YAML::Node& where, const std::string& message);
    // Leaves the setting being read; its problems are recorded already.
    [[noreturn]] void Skip() { throw SkipSetting{}; }

    // Runs `read`; a problem in it ends it, not the reading.
    template <typename Read>
    void Setting(Read read) {
        try {
            read();
        } catch (const SkipSetting&) {
        }
    }

    int Line(const YAML::Node& node) const;

    // Every key of `map` must be one of `known`, and none may stand twice;
    // fails when `map` is no mapping.
    void CheckKeys(const YAML::Node& map, const std::string& what,
                   std::initializer_list<std::string_view> known);

    std::string Text(const YAML::Node& node, const std::string& what);
    int WholeNumber(const YAML::Node& node, const std::string& what, int low, int high);
    double Seconds(const YAML::Node& node, const std::string& what, bool zero_allowed, double most);
    bool Flag(const YAML::Node& node, const std::string& what);

    // A file named in the document, taken from the document's folder when
    // relative.
    std::string FilePath(const std::string& file) const;

    std::vector<std::string> TakeProblems() { return std::move(problems_); }

private:
    struct SkipSetting {};

    std::string source_;
    std::vector<std::string> problems_;
};

}  // namespace wr745n::exporter
