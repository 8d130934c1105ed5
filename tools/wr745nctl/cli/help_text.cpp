/*
 * Builds the help texts as plain strings; printing is left to the caller. ToolHelp and FleetHelp
 * wrap fixed text around an option list passed in and end with, or near, the shared exit status
 * text, while CommandHelp is put together from one entry of the command table. CommandList serves
 * both the full command list and the list of a command's subcommands. Defaults, limits and key
 * names in the fixed text are written by hand, so a change to the option table has to be repeated
 * here.
 */
#include "cli/help_text.h"

#include <algorithm>

#include "common/model_marker.h"

namespace wr745n::ctl {

namespace {

// Shared by the tool's and the fleet's help, so that a status is described in one place;
// CommandHelp leaves it out.
constexpr const char* kExitStatus =
    "Exit status: 0 success; 1 the router operation failed (or detect found another\n"
    "model); 2 usage error; 3 the module could not be loaded.\n"
    "With --exit-codes=detailed, a router that failed gives its outcome's status:\n"
    "4 unreachable (also a router not back after reboot --wait),\n"
    "5 credentials-refused, 6 other-model (also detect's \"no\"), 7 http-error,\n"
    "8 timed-out, 1 failed; in fleet mode the status that every failed router\n"
    "shares, or 9 when they failed in different ways.\n";

// The commands `listed` picks, each with its summary, aligned.
template <typename Picker>
std::string CommandList(Picker listed) {
    // Two passes: the first finds the longest usage among the picked commands, the second writes
    // the lines. The picker is asked twice about a command and has to answer the same both times.
    size_t width = 0;
    for (const auto& command : AllCommands()) {
        if (listed(command)) width = std::max(width, command.usage.size());
    }
    std::string out;
    for (const auto& command : AllCommands()) {
        if (!listed(command)) continue;
        out += "  " + std::string(command.usage);
        // Pads to the widest usage plus two: with a width of 11, a usage of 4 characters gets 9
        // spaces. The unsigned subtraction cannot wrap, because a command written here was also
        // measured above.
        out.append(width - command.usage.size() + 2, ' ');
        out += std::string(command.summary) + '\n';
    }
    return out;
}

}  // namespace

// The option list goes in as it is, with no heading or blank line put before it, so the caller's
// text has to bring its own. It should also end in a newline: the one that opens "Examples" then
// makes a blank line.
std::string ToolHelp(const std::string& options) {
    std::string out =
        "Usage: wr745nctl [OPTIONS] ADDRESS COMMAND [ARGS]\n"
        "       wr745nctl [OPTIONS] fleet --inventory FILE [--jobs N] COMMAND [ARGS]\n"
        "       wr745nctl help [fleet] [COMMAND]\n"
        "\n"
        "Manages " +
        std::string(kModelMarker) +
        " routers through the Zolvex_WR745N plug-in. ADDRESS is the\n"
        "router's host name or IPv4 address; the router is reached on port 80.\n"
        "\nCommands:\n";
    // Picks every command, so a new entry in the command table shows up here by itself.
    out += CommandList([](const CommandDef&) { return true; });
    out += options;
    out +=
        "\nExamples:\n"
        "  wr745nctl --password-file ~/.wr745n 192.168.1.1 info\n"
        "  WR745N_PASSWORD=... wr745nctl --json 192.168.1.1 wifi\n"
        "  wr745nctl 192.168.1.1 wifi name Office-2\n"
        "  wr745nctl --yes 192.168.1.1 reboot\n"
        "  wr745nctl fleet --inventory routers.csv --jobs 32 info firmware\n"
        "\n";
    // These four keys are the ones the option table marks with kInConfig; making another option
    // configurable means adding it to this sentence.
    out +=
        "Defaults: wr745nctl/config in $XDG_CONFIG_HOME (else ~/.config), or the file\n"
        "--config names, holds `key = value` lines for user, password-file, module and\n"
        "timeout (# starts a comment line); options on the command line win.\n"
        "\n";
    out += kExitStatus;
    out += "Messages the plug-in itself shows are written to standard error as they are.\n";
    // The backslashes are doubled for the C++ literal: the reader sees \xHH, \x1b and, for a
    // backslash, \\.
    out +=
        "In text and CSV output, control characters in router texts are shown as \\xHH\n"
        "(ESC as \\x1b) and a backslash as \\\\.\n";
    return out;
}

std::string FleetHelp(const std::string& options) {
    // The literals join into one before the std::string is made, and that string is what lets the
    // + operators below work. As in ToolHelp, nothing separates the text from the options.
    return std::string(
               "Usage: wr745nctl [OPTIONS] fleet --inventory FILE [--jobs N] COMMAND [ARGS]\n"
               "\n"
               "Runs one command on every router of the inventory, N at a time (default 8).\n"
               "The inventory is CSV, one router a line: ADDRESS[,USER[,PASSWORD_FILE]].\n"
               "An empty user means --user; an empty password file means the shared password\n"
               "(--password-file, WR745N_PASSWORD or a prompt). Relative password files are\n"
               "found beside the inventory. Lines starting with # and a header line starting\n"
               "with \"address\" are skipped. --inventory - reads it from standard input\n"
               "(password files then relative to the current directory). An inventory that\n"
               "names an address twice is refused, so that no router is changed twice.\n"
               "\n"
               "Per-router values: with --values FILE, wifi name, wifi channel, wifi key and\n"
               "wan account take each router's value from its row of FILE instead of the\n"
               "command line. FILE is CSV read as the inventory is; its first line names the\n"
               "columns: address (the key), name, channel, key_file (the file holding that\n"
               "router's new key), account and pppoe_password_file (the file holding its\n"
               "PPPoE password). Secrets are never in FILE itself; relative secret files are\n"
               "found beside it, and are checked as --secret-file is. A router without a row,\n"
               "or whose row leaves the command's cell empty, is skipped and not touched; a\n"
               "row whose address is not in the inventory, or a value the command would\n"
               "refuse, stops the tool before any router is contacted (file and line named).\n"
               "\n"
               "Results come in inventory order, one row per router with its outcome (ok,\n"
               "failed, unreachable, credentials-refused, other-model, http-error, timed-out,\n"
               "skipped), then a summary: a table, or --csv, or --json (JSON lines, the last\n"
               "one the summary). A router that fails or hangs never holds up the others.\n"
               "Commands that change routers need --yes, but for --dry-run, which shows what\n"
               "each router would be sent. --timeout SECONDS gives a router up after that\n"
               "long (default 120 in fleet mode); -q leaves the progress bar and the CSV\n"
               "summary off standard error.\n"
               "--shard K/N takes only the routers of shard K of N, chosen by a hash of the\n"
               "address alone (rendezvous hashing over FNV-1a 64 of the address in lower\n"
               "case), so that N runs, say one per machine, together reach every router once;\n"
               "rows, summary and exit status are then those of the shard.\n"
               "Ctrl-C (SIGINT) or SIGTERM stops the run: no further router is started, and\n"
               "the rows follow, routers whose call still ran as interrupted (outcome\n"
               "unknown), the rest as not-started, then the summary; exit status 130 or 143.\n"
               "A second signal ends the tool at once.\n") +
           options +
           "\n"
           "Examples:\n"
           "  wr745nctl fleet --inventory routers.csv --jobs 32 info firmware\n"
           "  wr745nctl --json fleet --inventory routers.csv wifi\n"
           "  wr745nctl --yes fleet --inventory routers.csv reboot\n"
           "  wr745nctl --json fleet --inventory routers.csv --shard 2/4 info firmware\n"
           "  wr745nctl --yes fleet --inventory routers.csv --values values.csv wifi key\n"
           "  wr745nctl --dry-run fleet --inventory routers.csv --values values.csv wifi name\n"
           "\n" +
           kExitStatus;
}

// The full stop after the summary is added here, so summaries in the table go without one. The
// details are copied unchanged and need their own final newline for the blank line before "See".
std::string CommandHelp(const CommandDef& command) {
    std::string out = "Usage: wr745nctl [OPTIONS] ADDRESS " + std::string(command.usage) + "\n\n" +
                      std::string(command.summary) + ".\n\n" + std::string(command.details);
    // A command with others under it ("wifi": "wifi name" ...) lists them.
    const std::string group = std::string(command.name) + ' ';
    // The space at the end of `group` keeps the command itself out of its own list, and also a
    // command whose name merely starts with the same letters: "wifi " matches "wifi name" but
    // neither "wifi" nor a name like "wifix".
    const auto under_it = [&group](const CommandDef& other) {
        return other.name.starts_with(group);
    };
    // Asked first so that a command with nothing under it gets no empty "Commands:" heading. The
    // begin and end come from two calls, so AllCommands has to return a view of the same table
    // both times.
    if (std::any_of(AllCommands().begin(), AllCommands().end(), under_it)) {
        out += "\nCommands:\n" + CommandList(under_it);
    }
    return out + "\nSee wr745nctl --help for the options.\n";
}

}  // namespace wr745n::ctl
