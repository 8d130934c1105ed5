// The command line: options anywhere before "--", then the router's address
// (or "fleet") and the command words with their arguments.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace wr745nctl {

enum class OutputFormat { Text, Json, Csv };
enum class ProgressMode { Auto, Always, Never };

struct CliOptions {
    std::string user = "admin";
    std::string password_file;
    std::string secret_file;
    std::string module_path;
    bool show_secrets = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    OutputFormat format = OutputFormat::Text;
    // Fleet mode only.
    std::string inventory;
    int jobs = 8;
    double timeout_seconds = 120;
    ProgressMode progress = ProgressMode::Auto;
    bool fleet_option_given = false;  // any of the four above

    // ADDRESS COMMAND [ARGS], or fleet COMMAND [ARGS].
    std::vector<std::string> words;
};

// A mistake on the command line: exit status 2. `topic` names the command
// whose help says more ("" for the tool's help).
struct UsageError : std::runtime_error {
    UsageError(const std::string& message, std::string help_topic = {})
        : std::runtime_error(message), text(message), topic(std::move(help_topic)) {}
    std::string text;  // the whole message: what() ends at a NUL that an inventory line held
    std::string topic;
};

CliOptions ParseCommandLine(int argc, char** argv);

}  // namespace wr745nctl
