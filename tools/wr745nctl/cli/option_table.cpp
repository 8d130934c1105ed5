/*
 * Holds the table of options and the small functions that turn an option's text into a field of
 * CliOptions. A row carries both the help text and an `apply` function without captures, which
 * stores the value or throws UsageError when it is out of range or clashes with an earlier option.
 * FindOption looks a row up by name and OptionList prints the rows of one group, so a new option
 * is usually one new row. Rows marked Refused have a null `apply`, so `value` has to be looked at
 * before calling it.
 */
#include "cli/option_table.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/usage_error.h"
#include "fleet/fleet_shard.h"

namespace wr745n::ctl {

namespace {

// strtol reports trouble in three ways, all checked: `end` stops at the first character it could
// not use ("8x" stops at x), errno tells of overflow, and the range rejects 0 and negatives. errno
// is cleared first because a successful call leaves an old value in place.
int ParseJobs(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long jobs = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || jobs < 1 || jobs > 1024) {
        // The second argument is the help topic: the error then points to the fleet help instead
        // of the general one.
        throw UsageError("--jobs needs a whole number from 1 to 1024, not \"" + text + "\"",
                         "fleet");
    }
    // Cannot lose anything, as the value is known to be at most 1024.
    return static_cast<int>(jobs);
}

// A number of seconds from 0 to a day, for --timeout and --wait.
double ParseSeconds(const std::string& text, const char* option, const char* zero_means) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    // Written as !(seconds >= 0) because strtod accepts "nan", and a NaN fails every such
    // comparison; seconds < 0 would let it through. "inf" is caught by the upper limit. The test
    // for empty text matters here, since strtod gives 0 for it and 0 is a valid value. Fractions
    // such as "1.5" are accepted.
    if (text.empty() || *end != '\0' || errno != 0 || !(seconds >= 0) || seconds > 86400) {
        // `zero_means` goes in after the limit, so --timeout reads "up to 86400 (0 for none), not
        // ...", while --wait passes an empty string.
        throw UsageError(std::string(option) + " needs a number of seconds up to 86400" +
                         zero_means + ", not \"" + text + "\"");
    }
    return seconds;
}

// --json and --csv exclude each other, whichever comes first.
void SetFormat(CliOptions& options, OutputFormat format) {
    // Text stands for no format chosen yet, so the first of the two options passes and giving the
    // same one twice is harmless.
    if (options.format != OutputFormat::Text && options.format != format) {
        throw UsageError("--json and --csv cannot be used together: choose one output format");
    }
    options.format = format;
}

// Only Always clashes with -q; --no-progress asks for nothing that quiet forbids. Between
// --progress and --no-progress, the one applied last wins.
void SetProgress(CliOptions& options, ProgressMode mode) {
    if (options.quiet && mode == ProgressMode::Always) {
        throw UsageError("-q and --progress cannot be used together", "fleet");
    }
    options.progress = mode;
}

// The mirror of the check in SetProgress. Both are needed, because whichever option is applied
// second has to find the first.
void SetQuiet(CliOptions& options) {
    if (options.progress == ProgressMode::Always) {
        throw UsageError("-q and --progress cannot be used together", "fleet");
    }
    options.quiet = true;
}

using O = CliOptions;
using V = OptionValue;
// Short names that keep the rows of the table readable; the two booleans below say what a bare
// true or false in a row would not.
constexpr auto kTool = OptionGroup::Tool;
constexpr auto kFleet = OptionGroup::Fleet;
constexpr bool kInConfig = true;
constexpr bool kCommandLineOnly = false;

// In the order --help lists them.
constexpr std::array kOptions = {
    OptionDef{"user", 'u', V::Required, "NAME", kTool, kInConfig,
              "administrator's user name (default: admin)",
              [](O& o, const std::string& v) { o.user = v; }},
    OptionDef{"password-file", 0, V::Required, "FILE", kTool, kInConfig,
              "administrator's password: first line of FILE; else the\n"
              "environment variable WR745N_PASSWORD; else a prompt on\n"
              "the terminal. Never give it on the command line.",
              [](O& o, const std::string& v) { o.password_file = v; }},
    OptionDef{"secret-file", 0, V::Required, "FILE", kTool, kCommandLineOnly,
              "a new wireless key or PPPoE password, likewise; else\n"
              "WR745N_SECRET; else a prompt (asked twice)",
              [](O& o, const std::string& v) { o.secret_file = v; }},
    OptionDef{"show-secrets", 0, V::None, "", kTool, kCommandLineOnly,
              "show the wireless key and the PPPoE password read",
              [](O& o, const std::string&) { o.show_secrets = true; }},
    OptionDef{"yes", 'y', V::None, "", kTool, kCommandLineOnly,
              "go on without asking (reboot, factory reset, fleet changes)",
              [](O& o, const std::string&) { o.yes = true; }},
    OptionDef{"dry-run", 0, V::None, "", kTool, kCommandLineOnly,
              "changing commands: make only the reads the change makes,\n"
              "then show what would be sent (secrets as ***) and whether\n"
              "the router would reboot; nothing is changed",
              [](O& o, const std::string&) { o.dry_run = true; }},
    OptionDef{"wait", 0, V::Optional, "SECONDS", kTool, kCommandLineOnly,
              "reboot: return once the router has stopped answering and\n"
              "answers again, at most SECONDS later (default 90); exit\n"
              "status 1 when it is not back by then. restore: how long\n"
              "each change may keep the router away",
              [](O& o, const std::string& v) {
                  // Empty text stands for --wait without SECONDS and takes the default. A given
                  // number goes through the same limits as --timeout, so 0 is accepted here too.
                  o.wait_seconds = v.empty() ? kRebootWaitSeconds : ParseSeconds(v, "--wait", "");
              }},
    OptionDef{"timeout", 0, V::Required, "SECONDS", kTool, kInConfig,
              "give the call up after this long: outcome timed-out,\n"
              "exit status 1 (default: none for one router, 120 in\n"
              "fleet mode; 0: never)",
              [](O& o, const std::string& v) {
                  // 0 is stored as it is; the code that uses the timeout has to treat it as no
                  // limit.
                  o.timeout_seconds = ParseSeconds(v, "--timeout", " (0 for none)");
              }},
    OptionDef{"output", 'o', V::Required, "FILE", kTool, kCommandLineOnly,
              "backup: write the document to FILE (mode 0600; it holds\n"
              "the wireless key and the PPPoE password)",
              [](O& o, const std::string& v) { o.output_file = v; }},
    OptionDef{"json", 0, V::None, "", kTool, kCommandLineOnly,
              "one JSON document on standard output (JSON lines in fleet\n"
              "mode); schema/ in the sources describes every shape",
              [](O& o, const std::string&) { SetFormat(o, OutputFormat::Json); }},
    OptionDef{"csv", 0, V::None, "", kTool, kCommandLineOnly,
              "CSV on standard output; a router text that begins with\n"
              "= + - @ TAB or CR gets a ' in front, so that a\n"
              "spreadsheet does not run it as a formula",
              [](O& o, const std::string&) { SetFormat(o, OutputFormat::Csv); }},
    OptionDef{"quiet", 'q', V::None, "", kTool, kCommandLineOnly,
              "no progress and no summary on standard error (errors and\n"
              "notes still go there)",
              [](O& o, const std::string&) { SetQuiet(o); }},
    OptionDef{"module", 0, V::Required, "PATH", kTool, kInConfig,
              "the plug-in to load (default: next to the program, in\n"
              "the build tree, then the installed lib/zolvex/)",
              [](O& o, const std::string& v) { o.module_path = v; }},
    OptionDef{"config", 0, V::Required, "FILE", kTool, kCommandLineOnly,
              "defaults from FILE instead of wr745nctl/config in\n"
              "$XDG_CONFIG_HOME (else ~/.config)",
              [](O& o, const std::string& v) { o.config_file = v; }},
    OptionDef{"help", 'h', V::None, "", kTool, kCommandLineOnly,
              "this help; `wr745nctl COMMAND --help` for a command",
              [](O& o, const std::string&) { o.help = true; }},
    OptionDef{"version", 0, V::None, "", kTool, kCommandLineOnly, "the tool's version",
              [](O& o, const std::string&) { o.version = true; }},
    OptionDef{"inventory", 0, V::Required, "FILE", kFleet, kCommandLineOnly,
              "the routers (- for standard input)",
              [](O& o, const std::string& v) { o.inventory = v; }},
    OptionDef{"values", 0, V::Required, "FILE", kFleet, kCommandLineOnly,
              "wifi name|channel|key, wan account: each router's value\n"
              "from its row of FILE (CSV with a heading: address,name,\n"
              "channel,key_file,account,pppoe_password_file); a router\n"
              "without a row or with an empty cell is skipped",
              [](O& o, const std::string& v) { o.values_file = v; }},
    OptionDef{"output-dir", 0, V::Required, "DIR", kFleet, kCommandLineOnly,
              "backup: one file per router in DIR, ADDRESS.json (0600)",
              [](O& o, const std::string& v) { o.output_dir = v; }},
    OptionDef{"jobs", 'j', V::Required, "N", kFleet, kCommandLineOnly,
              "routers handled at once (1 to 1024, default 8)",
              [](O& o, const std::string& v) { o.jobs = ParseJobs(v); }},
    OptionDef{"shard", 0, V::Required, "K/N", kFleet, kCommandLineOnly,
              "only the routers of shard K of N (1 <= K <= N <= 4096);\n"
              "an address always falls in the same shard, so N runs,\n"
              "K = 1 to N, together reach every router once",
              [](O& o, const std::string& v) { o.shard = ParseShard(v); }},
    OptionDef{"progress", 0, V::None, "", kFleet, kCommandLineOnly,
              "draw the progress bar on standard error even when it is\n"
              "not a terminal; --no-progress never draws it",
              [](O& o, const std::string&) { SetProgress(o, ProgressMode::Always); }},
    OptionDef{"no-progress", 0, V::None, "", kFleet, kCommandLineOnly, "",
              [](O& o, const std::string&) { SetProgress(o, ProgressMode::Never); }},
    OptionDef{"password", 'p', V::Refused, "", kTool, kCommandLineOnly, "", nullptr},
    OptionDef{"secret", 0, V::Refused, "", kTool, kCommandLineOnly, "", nullptr},
    OptionDef{"key", 0, V::Refused, "", kTool, kCommandLineOnly, "", nullptr},
};

}  // namespace

// The view stays valid for the whole run, since the table is a constant with static storage.
std::span<const OptionDef> AllOptions() { return kOptions; }

// Matches the whole long name, without dashes and without abbreviations. Refused names such as
// "password" are found as well, so a result that is not null does not mean the option may be
// applied. The pointer leads into the table and must not be freed.
const OptionDef* FindOption(std::string_view name) {
    for (const auto& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::string OptionList(OptionGroup group, size_t column) {
    std::string out;
    for (const auto& option : kOptions) {
        // Rows without help text stay hidden: the refused secrets, and --no-progress, which the
        // text of --progress explains.
        if (option.group != group || option.help.empty()) continue;
        std::string forms = "  ";
        // Starts from a std::string because adding a char to a literal would move the pointer
        // instead of joining text.
        if (option.letter != 0) forms += std::string("-") + option.letter + ", ";
        forms += "--" + std::string(option.name);
        // Brackets mark a value that may be left out, as in "--wait [SECONDS]".
        if (option.value == OptionValue::Optional) {
            forms += " [" + std::string(option.value_name) + "]";
        } else if (!option.value_name.empty()) {
            forms += " " + std::string(option.value_name);
        }
        // "  -u, --user NAME" has 17 characters, so with column 26 it gets 9 spaces. Forms that
        // reach or pass the column get a single space, which also keeps the unsigned subtraction
        // from wrapping.
        forms.append(column > forms.size() ? column - forms.size() : 1, ' ');
        out += forms;
        // Continuation lines start in the same column.
        for (const char c : option.help) {
            out += c;
            // The indent follows every newline, so a help text must not end in one; the last
            // newline is added after the loop.
            if (c == '\n') out.append(column, ' ');
        }
        out += '\n';
    }
    return out;
}

}  // namespace wr745n::ctl
