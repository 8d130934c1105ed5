// wr745n-exporter's command line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace wr745n::exporter {

struct CommandLine {
    std::string config_path;            // --config, else the installed default
    std::optional<std::string> listen;  // --listen, over the configuration's
    std::string module_path;            // --module, else the loader's candidates
    bool check_config = false;          // --check-config: read everything, then exit
    bool help = false;
    bool version = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError.
CommandLine ParseCommandLine(int argc, char** argv);

std::string HelpText();

}  // namespace wr745n::exporter
