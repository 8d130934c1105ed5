/*
 * Keeps the command-line options in one constant table, where each row joins an option's name,
 * letter and help text to a function that stores its value in a CliOptions. AllOptions hands out
 * the rows, and OptionList builds the help text from the same rows, so the two cannot drift apart.
 * Values that need checking pass through ParseJobs or ParseTimeout, which throw UsageError before
 * anything is stored.
 */
#include "option_table.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace wr745nctl {

namespace {

// strtol stops at the first character it cannot use, so the whole text was a number only if `end`
// reached the terminator: "8x" leaves it at the x. An empty text leaves `end` on the terminator
// too and needs its own test. errno is cleared first because strtol sets it on overflow but never
// resets it.
int ParseJobs(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long jobs = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || jobs < 1 || jobs > 1024) {
        throw UsageError("--jobs needs a whole number from 1 to 1024, not \"" + text + "\"",
                         "fleet");
    }
    // The range check above has already limited the value to 1024, so the cast loses nothing.
    return static_cast<int>(jobs);
}

// Works like ParseJobs but takes fractions, so "2.5" is accepted.
double ParseTimeout(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    // `!(seconds >= 0)` rather than `seconds < 0` also rejects "nan", which strtod accepts and for
    // which every ordering comparison is false. "inf" is caught by the upper bound.
    if (text.empty() || *end != '\0' || errno != 0 || !(seconds >= 0) || seconds > 86400) {
        throw UsageError("--timeout needs a number of seconds (0 for none), not \"" + text + "\"",
                         "fleet");
    }
    return seconds;
}

using O = CliOptions;
using V = OptionValue;
// Short names for the rows below. The group decides which OptionList call prints an option. In a
// row, a letter of 0 means there is no short form, and an empty help text keeps the option out of
// the list.
constexpr auto kTool = OptionGroup::Tool;
constexpr auto kFleet = OptionGroup::Fleet;

// In the order --help lists them.
constexpr std::array kOptions = {
    OptionDef{"user", 'u', V::Required, "NAME", kTool, "administrator's user name (default: admin)",
              [](O& o, const std::string& v) { o.user = v; }},
    OptionDef{"password-file", 0, V::Required, "FILE", kTool,
              "administrator's password: first line of FILE; else the\n"
              "environment variable WR745N_PASSWORD; else a prompt on\n"
              "the terminal. Never give it on the command line.",
              [](O& o, const std::string& v) { o.password_file = v; }},
    OptionDef{"secret-file", 0, V::Required, "FILE", kTool,
              "a new wireless key or PPPoE password, likewise; else\n"
              "WR745N_SECRET; else a prompt (asked twice)",
              [](O& o, const std::string& v) { o.secret_file = v; }},
    OptionDef{"show-secrets", 0, V::None, "", kTool,
              "show the wireless key and the PPPoE password read",
              [](O& o, const std::string&) { o.show_secrets = true; }},
    OptionDef{"yes", 'y', V::None, "", kTool,
              "go on without asking (reboot, factory reset, fleet changes)",
              [](O& o, const std::string&) { o.yes = true; }},
    OptionDef{"json", 0, V::None, "", kTool, "one JSON document on standard output",
              [](O& o, const std::string&) { o.format = OutputFormat::Json; }},
    OptionDef{"csv", 0, V::None, "", kTool,
              "CSV on standard output; a router text that begins with\n"
              "= + - @ TAB or CR gets a ' in front, so that a\n"
              "spreadsheet does not run it as a formula",
              [](O& o, const std::string&) { o.format = OutputFormat::Csv; }},
    OptionDef{"module", 0, V::Required, "PATH", kTool,
              "the plug-in to load (default: next to the program, in\n"
              "the build tree, then the installed lib/zolvex/)",
              [](O& o, const std::string& v) { o.module_path = v; }},
    OptionDef{"help", 'h', V::None, "", kTool,
              "this help; `wr745nctl COMMAND --help` for a command",
              [](O& o, const std::string&) { o.help = true; }},
    OptionDef{"version", 0, V::None, "", kTool, "the tool's version",
              [](O& o, const std::string&) { o.version = true; }},
    OptionDef{"inventory", 0, V::Required, "FILE", kFleet, "the routers (- for standard input)",
              [](O& o, const std::string& v) { o.inventory = v; }},
    OptionDef{"jobs", 'j', V::Required, "N", kFleet,
              "routers handled at once (1 to 1024, default 8)",
              [](O& o, const std::string& v) { o.jobs = ParseJobs(v); }},
    OptionDef{"timeout", 0, V::Required, "SECONDS", kFleet,
              "give a router up after this long (default 120; 0: never)",
              [](O& o, const std::string& v) { o.timeout_seconds = ParseTimeout(v); }},
    OptionDef{"progress", 0, V::None, "", kFleet,
              "draw the progress bar on standard error even when it is\n"
              "not a terminal; --no-progress never draws it",
              [](O& o, const std::string&) { o.progress = ProgressMode::Always; }},
    OptionDef{"no-progress", 0, V::None, "", kFleet, "",
              [](O& o, const std::string&) { o.progress = ProgressMode::Never; }},
    OptionDef{"password", 'p', V::Refused, "", kTool, "", nullptr},
    OptionDef{"secret", 0, V::Refused, "", kTool, "", nullptr},
    OptionDef{"key", 0, V::Refused, "", kTool, "", nullptr},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run. Rows marked
// V::Refused carry a null function, so a caller must look at the kind of value before calling it.
std::span<const OptionDef> AllOptions() { return kOptions; }

// `column` is where the help texts start, counted from the beginning of the line.
std::string OptionList(OptionGroup group, size_t column) {
    std::string out;
    for (const auto& option : kOptions) {
        // This leaves out the refused options and also --no-progress, which is described in the
        // help text of --progress.
        if (option.group != group || option.help.empty()) continue;
        std::string forms = "  ";
        if (option.letter != 0) forms += std::string("-") + option.letter + ", ";
        forms += "--" + std::string(option.name);
        if (!option.value_name.empty()) forms += " " + std::string(option.value_name);
        // With `column` 26, "  -j, --jobs N" is 14 characters long and gets 12 spaces. A form that
        // reaches the column or goes past it gets a single space; without that test the unsigned
        // subtraction would wrap round to a huge count.
        forms.append(column > forms.size() ? column - forms.size() : 1, ' ');
        out += forms;
        // Continuation lines start in the same column.
        for (const char c : option.help) {
            out += c;
            if (c == '\n') out.append(column, ' ');
        }
        out += '\n';
    }
    return out;
}

}  // namespace wr745nctl
