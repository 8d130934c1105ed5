#include "cli/program.h"

#include <curl/curl.h>
#include <zolvex/wr745n_version.h>

#include <csignal>
#include <cstdio>
#include <span>
#include <string>

#include "cli/command_line.h"
#include "cli/help_text.h"
#include "commands/command_table.h"
#include "commands/invocation.h"
#include "core/exit_status.h"
#include "core/usage_error.h"
#include "fleet/fleet_mode.h"
#include "host/core_dumps.h"
#include "input/secret_sources.h"
#include "output/print.h"
#include "output/visible_text.h"
#include "single/single_router.h"

namespace wr745n::ctl {

namespace {

// In the address's place, it asks for help: a router of that name is reached
// as "help." (with the root's dot).
constexpr std::string_view kHelpWord = "help";

// `wr745nctl [ADDRESS|fleet] COMMAND --help`: the help of the command named.
std::string HelpFor(const CommandLine& line) {
    std::span<const std::string> words(line.options().words);
    if (!words.empty() && words[0] == "fleet") {
        words = words.subspan(1);
        if (words.empty() || FindCommand(words) == nullptr) {
            return FleetHelp(line.OptionHelp(kFleetOptions, 21));
        }
    }
    for (size_t skip = 0; skip < 2 && skip < words.size(); ++skip) {
        if (const CommandDef* command = FindCommand(words.subspan(skip)))
            return CommandHelp(*command);
    }
    return ToolHelp(line.OptionHelp(kToolOptions, 26));
}

// `wr745nctl help [fleet] [COMMAND]`: the help named, where a name the tool
// does not know is a usage error.
std::string NamedHelp(const CommandLine& line, std::span<const std::string> words) {
    if (!words.empty() && words[0] == "fleet") {
        words = words.subspan(1);
        if (words.empty()) return FleetHelp(line.OptionHelp(kFleetOptions, 21));
    }
    if (words.empty()) return ToolHelp(line.OptionHelp(kToolOptions, 26));
    return CommandHelp(*ResolveCommand(words).command);
}

std::string HelpHint(const std::string& topic) {
    if (topic.empty()) return "wr745nctl --help";
    if (topic == "fleet") return "wr745nctl fleet --help";
    return "wr745nctl " + topic + " --help";
}

int Run(int argc, char** argv) {
    CommandLine line;
    line.Parse(argc, argv);
    const CliOptions& options = line.options();
    if (options.version) {
        std::printf("wr745nctl %s\n", ZOLVEX_WR745N_VERSION);
        return kExitSuccess;
    }
    if (options.help) {
        std::fputs(HelpFor(line).c_str(), stdout);
        return kExitSuccess;
    }
    if (!options.words.empty() && options.words[0] == kHelpWord) {
        std::fputs(NamedHelp(line, std::span(options.words).subspan(1)).c_str(), stdout);
        return kExitSuccess;
    }
    line.ApplyConfigFile();
    if (options.words.empty()) throw UsageError("no router address and no command given");
    // Once, before any thread: the diagnosis requests use libcurl directly.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    if (options.words[0] == "fleet") return RunFleet(options);
    if (options.fleet_option_given) {
        throw UsageError(
            "--inventory, --values, --output-dir, --jobs, --shard and --progress belong to fleet "
            "mode: "
            "wr745nctl fleet --inventory FILE COMMAND",
            "fleet");
    }
    return RunSingleRouter(options);
}

}  // namespace

int Main(int argc, char** argv) {
    // Before the first secret is read (the environment's, then any file's
    // or the terminal's), and for as long as the process holds them.
    if (!host::ForbidCoreDumps()) {
        PrintError("cannot keep the secrets out of core dumps: the kernel refused");
        return kExitOperationFailed;
    }
    TakeSecretVariables();
    // A reader that went away shows as a failed write (output/print.h):
    // nothing more is written there, and the run goes on to its end.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Run(argc, argv);
    } catch (const UsageError& error) {
        // The message may quote a word typed or a line of the inventory.
        std::fprintf(stderr, "wr745nctl: %s\nSee: %s\n", VisibleText(error.text).c_str(),
                     HelpHint(error.topic).c_str());
        return kExitUsage;
    }
}

}  // namespace wr745n::ctl
