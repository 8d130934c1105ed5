/*
 * Defines the tool's options on a CLI11 parser and turns argv into one CliOptions. The constructor
 * registers callbacks that write straight into options_, so it fills up while CLI11 reads the
 * line. Parse has SettleArgumentForms rewrite the words first, then runs the parser, turns its
 * exceptions into UsageError and collects the words no option took. ApplyConfigFile belongs after
 * Parse, since it needs the path from --config and the record of which options were given. An
 * option's group decides both where help lists it and whether it counts as fleet-only.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>

#include "cli/argument_forms.h"
#include "cli/config_file.h"
#include "cli/help_format.h"
#include "core/usage_error.h"
#include "fleet/fleet_shard.h"
#include "host/number_text.h"

namespace wr745n::ctl {

namespace {

// CLI11 lists no option of a group without a name.
constexpr const char* kUnlistedFleetOptions = "";

int JobsValue(const std::string& text) {
    // The bounds are checked before the cast below, so the result fits an int: 1 and 1024 pass, 0
    // and 1025 are refused.
    const auto jobs = host::WholeNumber(text, 1, 1024);
    if (!jobs) {
        throw UsageError("--jobs needs a whole number from 1 to 1024, not \"" + text + "\"",
                         "fleet");
    }
    return static_cast<int>(*jobs);
}

// A number of seconds from 0 to a day, for --timeout and --wait.
double SecondsValue(const std::string& text, const char* option, const char* zero_means) {
    // Both ends are allowed. As 0 can have a meaning of its own, zero_means adds it to the
    // complaint: for --timeout that reads "up to 86400 (0 for none)".
    const auto seconds = host::DecimalNumber(text, 0, 86400);
    if (!seconds) {
        throw UsageError(std::string(option) + " needs a number of seconds up to 86400" +
                         zero_means + ", not \"" + text + "\"");
    }
    return *seconds;
}

// The match is exact, so "Simple" is refused, and so is the empty value that "--exit-codes="
// gives.
ExitCodes ExitCodesValue(const std::string& text) {
    if (text == "simple") return ExitCodes::Simple;
    if (text == "detailed") return ExitCodes::Detailed;
    throw UsageError("--exit-codes is simple or detailed, not \"" + text + "\"");
}

// Options are read as they come, so that the first mistake on the line is
// the one reported.
CLI::Option* Valued(CLI::App& app, const char* forms, const char* value, const char* help,
                    const std::function<void(const std::string&)>& apply) {
    // The value text is more than help: SettleArgumentForms takes a leading '[' to mean that the
    // value may be left out, and then passes the option's default string. Changing "[SECONDS]" to
    // "SECONDS" would make a bare --wait an error. configurable(false) keeps the option out of the
    // configuration file unless the caller turns it on again.
    return app.add_option_function<std::string>(forms, apply, help)
        ->option_text(value)
        ->trigger_on_parse()
        ->configurable(false);
}

CLI::Option* Switch(CLI::App& app, const char* forms, const char* help,
                    const std::function<void()>& apply) {
    // The callback needs no value: SettleArgumentForms has already refused forms such as
    // "--json=yes".
    return app.add_flag_callback(forms, apply, help)->trigger_on_parse()->configurable(false);
}

}  // namespace

CommandLine::CommandLine() : app_(std::make_unique<CLI::App>("wr745nctl")) {
    CLI::App& app = *app_;
    // The callbacks below capture this reference and so act on options_ itself long after the
    // constructor has returned. A CommandLine must therefore stay where it was built; the deleted
    // copy operations, which leave it no move either, ensure that.
    CliOptions& o = options_;
    // The tool writes its own help and its own words for mistakes; the
    // words that are no options are the address and the command.
    app.set_help_flag();
    // Without this CLI11 would throw at the address and the command, as no option or positional is
    // defined for them. Now they end up in remaining(), where Parse fetches them.
    app.allow_extras();

    // In the order --help lists them.
    app.option_defaults()->group(kToolOptions);
    // Valued turns configurable off, and the call at the end turns it on again. The password file,
    // the timeout and the module path do the same; the other options can be given on the command
    // line only.
    Valued(app, "-u,--user", "NAME", "administrator's user name (default: admin)",
           [&o](const std::string& v) { o.user = v; })
        ->configurable();
    Valued(app, "--password-file", "FILE",
           "administrator's password: first line of FILE; else the\n"
           "environment variable WR745N_PASSWORD; else a prompt on\n"
           "the terminal. Never give it on the command line.",
           [&o](const std::string& v) { o.password_file = v; })
        ->configurable();
    Valued(app, "--secret-file", "FILE",
           "a new wireless key or PPPoE password, likewise; else\n"
           "WR745N_SECRET; else a prompt (asked twice)",
           [&o](const std::string& v) { o.secret_file = v; });
    Switch(app, "--show-secrets", "show the wireless key and the PPPoE password read",
           [&o] { o.show_secrets = true; });
    Switch(app, "-y,--yes", "go on without asking (reboot, factory reset, restore, fleet changes)",
           [&o] { o.yes = true; });
    Switch(app, "--dry-run",
           "changing commands: make only the reads the change makes,\n"
           "then show what would be sent (secrets as ***) and whether\n"
           "the router would reboot; nothing is changed",
           [&o] { o.dry_run = true; });
    // Its value may be left out (argument_forms.h): then it is the default.
    Valued(app, "--wait", "[SECONDS]",
           "reboot, factory-reset and the changes but wifi on/off:\n"
           "return once the router has stopped answering and answers\n"
           "again, at most SECONDS later (default 90); exit status 1\n"
           "when it is not back by then. restore: how long each\n"
           "change may keep the router away",
           [&o](const std::string& v) { o.wait_seconds = SecondsValue(v, "--wait", ""); })
        ->default_str(std::to_string(static_cast<int>(kRebootWaitSeconds)));
    Valued(app, "--timeout", "SECONDS",
           "give the call up after this long: outcome timed-out,\n"
           "exit status 1 (default: none for one router, 120 in\n"
           "fleet mode; 0: never)",
           [&o](const std::string& v) {
               o.timeout_seconds = SecondsValue(v, "--timeout", " (0 for none)");
           })
        ->configurable();
    Valued(app, "--exit-codes", "simple|detailed",
           "simple (the default): exit status 0, 1, 2 or 3 as below;\n"
           "detailed: also a status of its own for each way a router\n"
           "fails (4 to 9, below)",
           [&o](const std::string& v) { o.exit_codes = ExitCodesValue(v); });
    Valued(app, "-o,--output", "FILE",
           "backup: write the document to FILE (mode 0600; it holds\n"
           "the wireless key and the PPPoE password)",
           [&o](const std::string& v) { o.output_file = v; });
    CLI::Option* json = Switch(app, "--json",
                               "one JSON document on standard output (JSON lines in fleet\n"
                               "mode); the JSON Schemas of every shape are in\n"
                               "/usr/share/wr745n-tools/schema/ (sources: schema/)",
                               [&o] { o.format = OutputFormat::Json; });
    CLI::Option* csv = Switch(app, "--csv",
                              "CSV on standard output; a router text that begins with\n"
                              "= + - @ TAB or CR gets a ' in front, so that a\n"
                              "spreadsheet does not run it as a formula",
                              [&o] { o.format = OutputFormat::Csv; });
    // Holds in both directions, whichever comes first. Both callbacks write the same `format`, so
    // without this the later option would silently win.
    json->excludes(csv);
    CLI::Option* quiet = Switch(app, "-q,--quiet",
                                "no progress and no summary on standard error (errors and\n"
                                "notes still go there)",
                                [&o] { o.quiet = true; });
    Valued(app, "--module", "PATH",
           "the plug-in to load (default: next to the program, in\n"
           "the build tree, then the installed lib/zolvex/)",
           [&o](const std::string& v) { o.module_path = v; })
        ->configurable();
    Valued(app, "--config", "FILE",
           "defaults from FILE instead of wr745nctl/config in\n"
           "$XDG_CONFIG_HOME (else ~/.config)",
           [&o](const std::string& v) { o.config_file = v; });
    // CLI11 defines -h and --help by itself and throws when a name is added twice; these names are
    // free because set_help_flag() above removed its own.
    Switch(app, "-h,--help", "this help; `wr745nctl COMMAND --help` for a command",
           [&o] { o.help = true; });
    Switch(app, "--version", "the tool's version", [&o] { o.version = true; });

    // Fleet mode only: refused without `fleet`.
    app.option_defaults()->group(kFleetOptions);
    // The group set through option_defaults applies to every option defined after it, so position
    // matters: a general option added below this point would count as fleet-only in Parse.
    Valued(app, "--inventory", "FILE", "the routers (- for standard input)",
           [&o](const std::string& v) { o.inventory = v; });
    Valued(app, "--values", "FILE",
           "wifi name|channel|key, wan account: each router's value\n"
           "from its row of FILE (CSV with a heading: address,name,\n"
           "channel,key_file,account,pppoe_password_file); a router\n"
           "without a row or with an empty cell is skipped",
           [&o](const std::string& v) { o.values_file = v; });
    Valued(app, "--output-dir", "DIR", "backup: one file per router in DIR, ADDRESS.json (0600)",
           [&o](const std::string& v) { o.output_dir = v; });
    Valued(app, "-j,--jobs", "N", "routers handled at once (1 to 1024, default 8)",
           [&o](const std::string& v) { o.jobs = JobsValue(v); });
    Valued(app, "--shard", "K/N",
           "only the routers of shard K of N (1 <= K <= N <= 4096);\n"
           "an address always falls in the same shard, so N runs,\n"
           "K = 1 to N, together reach every router once",
           [&o](const std::string& v) { o.shard = ParseShard(v); });
    CLI::Option* progress = Switch(app, "--progress",
                                   "draw the progress bar on standard error even when it is\n"
                                   "not a terminal; --no-progress never draws it",
                                   [&o] { o.progress = ProgressMode::Always; });
    // Only --progress clashes with -q; "-q --no-progress" is accepted.
    quiet->excludes(progress);
    // Named in --progress's help rather than listed of its own.
    Switch(app, "--no-progress", "", [&o] {
        // Callbacks run as the words are read, so of --progress and --no-progress the later one
        // stands.
        o.progress = ProgressMode::Never;
    })->group(kUnlistedFleetOptions);
}

// Defined here because the header only declares CLI::App, and unique_ptr needs the complete type
// to destroy it.
CommandLine::~CommandLine() = default;

// Expects argv[0] to be the program's name, which SettleArgumentForms drops. Throws UsageError at
// the first fault, by which time options_ may be partly filled.
void CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> arguments = SettleArgumentForms(*app_, argc, argv);
    // CLI11 takes them last first.
    std::reverse(arguments.begin(), arguments.end());
    try {
        app_->parse(arguments);
    } catch (const CLI::ExcludesError&) {
        // ExcludesError does not say here which pair clashed, so the counts decide; what is left
        // can only be -q with --progress. A third excluding pair would need a test of its own.
        // This clause must stay ahead of the one for ParseError, its base class.
        if (app_->count("--json") > 0 && app_->count("--csv") > 0) {
            throw UsageError("--json and --csv cannot be used together: choose one output format");
        }
        throw UsageError("-q and --progress cannot be used together", "fleet");
    } catch (const CLI::ParseError& error) {
        // Every other form is settled before CLI11 reads the line.
        throw UsageError(error.what());
    }
    // The words are what no option took, in order, the "--" that ends the
    // options aside.
    bool options_ended = false;
    for (std::string& word : app_->remaining()) {
        // Only the first "--" is dropped; a later one is an ordinary word. "gw wifi name -- --new"
        // leaves gw, wifi, name and --new, so an argument may begin with dashes.
        if (word == "--" && !options_ended) {
            options_ended = true;
            continue;
        }
        // remaining() returns a vector of its own, so moving the words out of it takes nothing
        // from the parser.
        options_.words.push_back(std::move(word));
    }
    for (const CLI::Option* option : app_->get_options()) {
        const std::string& group = option->get_group();
        // The empty group must be tested too, or --no-progress would pass unnoticed without
        // `fleet`. An unlisted option that is not for fleets would need another group name.
        const bool fleet_only = group == kFleetOptions || group == kUnlistedFleetOptions;
        // Only records that such an option was given. It is counted before ApplyConfigFile runs,
        // so defaults from the configuration file have no part in it.
        options_.fleet_option_given =
            options_.fleet_option_given || (fleet_only && option->count() > 0);
    }
}

// The qualified name is needed: inside the class, plain ApplyConfigFile would find this member,
// which takes no arguments, and not the free function.
void CommandLine::ApplyConfigFile() { wr745n::ctl::ApplyConfigFile(options_.config_file, *app_); }

std::string CommandLine::OptionHelp(const char* group, size_t column) const {
    HelpFormatter formatter;
    formatter.column_width(column);
    const CLI::App& app = *app_;
    // get_group() returns a std::string, so groups are compared by content and not by pointer.
    // Options come in the order they were defined, and --no-progress, whose group is empty,
    // matches neither heading.
    return formatter.make_group(group, false, app.get_options([group](const CLI::Option* option) {
        return option->get_group() == group;
    }));
}

}  // namespace wr745n::ctl
