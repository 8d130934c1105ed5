// wr745n-exporter's command line, read with CLI11.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "listen_address.h"
#include "log.h"

namespace wr745n::exporter {

struct CommandLine {
    std::string config_path;              // --config.file, else the installed default
    std::optional<ListenAddress> listen;  // --web.listen-address, over the configuration's
    std::string web_config_path;          // --web.config.file: TLS and basic authorization
    std::string module_path;              // --module, else the loader's candidates
    LogLevel log_level = LogLevel::Info;  // --log.level
    bool check_config = false;            // --check-config: read everything, then exit
    std::optional<std::string> print;     // --help or --version: this text, then exit 0
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError, whose text is one line.
CommandLine ParseCommandLine(int argc, const char* const* argv, const std::string& version);

}  // namespace wr745n::exporter
