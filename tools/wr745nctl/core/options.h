// What the command line (and the configuration file) said: the options,
// then the router's address (or "fleet") and the command words with their
// arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wr745n::ctl {

// --shard K/N: shard `index` of `count`; 1/1 is the whole inventory.
struct FleetShard {
    int index = 1;  // 1..count
    int count = 1;
};

enum class OutputFormat { Text, Json, Csv };
enum class ProgressMode { Auto, Always, Never };
// --exit-codes: 0/1/2/3, or a status of its own for each way a router fails.
enum class ExitCodes { Simple, Detailed };

struct CliOptions {
    std::string user = "admin";
    std::string password_file;
    std::string secret_file;
    std::string module_path;
    std::string config_file;  // --config: instead of the default configuration file
    bool show_secrets = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    bool quiet = false;    // no progress and no summary on standard error
    bool dry_run = false;  // changing commands: the reads only, and what would be sent
    // Give the call up after this long (0: never). Unset: no limit for one
    // router, kFleetTimeoutSeconds in fleet mode.
    std::optional<double> timeout_seconds;
    // reboot --wait [SECONDS]: how long to wait for the router to answer again.
    std::optional<double> wait_seconds;
    OutputFormat format = OutputFormat::Text;
    ExitCodes exit_codes = ExitCodes::Simple;
    std::string output_file;  // backup: the file the document goes to
    // Fleet mode only.
    std::string inventory;
    std::string values_file;  // per-router values for a change
    std::string output_dir;   // backup: one file per router
    int jobs = 8;
    ProgressMode progress = ProgressMode::Auto;
    FleetShard shard;                 // --shard K/N; 1/1 is the whole inventory
    bool fleet_option_given = false;  // any of the fleet options above

    // ADDRESS COMMAND [ARGS], or fleet COMMAND [ARGS].
    std::vector<std::string> words;
};

inline constexpr double kFleetTimeoutSeconds = 120;
inline constexpr double kRebootWaitSeconds = 90;

}  // namespace wr745n::ctl
