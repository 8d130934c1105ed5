// The command line, read with CLI11: every option defined once with its
// forms, value, help and group; options anywhere before "--", and the other
// words (the router's address or "fleet", the command words and their
// arguments) kept in order.
#pragma once

#include <memory>
#include <string>

#include "core/options.h"

namespace CLI {
class App;
}

namespace wr745n::ctl {

// The groups of options --help lists, each under its heading.
inline constexpr const char* kToolOptions = "Options";
inline constexpr const char* kFleetOptions = "Fleet options";

class CommandLine {
public:
    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Throws UsageError for an option it does not know or cannot take.
    void Parse(int argc, char** argv);
    // Sets what the configuration file holds for the options the command
    // line did not give (config_file.h).
    void ApplyConfigFile();

    const CliOptions& options() const { return options_; }
    // The options of `group` as --help lists them: the heading, then each
    // option's forms with its help from `column` on.
    std::string OptionHelp(const char* group, size_t column) const;

private:
    CliOptions options_;
    std::unique_ptr<CLI::App> app_;
};

}  // namespace wr745n::ctl
