/*
 * Reads the command line by hand, in one pass from left to right, into a CliOptions. Words that
 * are not options are collected in order in `words`, and their meaning is left to the caller. A
 * repeated option overwrites its earlier value. Options that belong to fleet mode also set
 * fleet_option_given, since the mode is not judged here. The first mistake throws UsageError and
 * no options are returned.
 */
#include "cli_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace wr745nctl {

namespace {

// Splits "--name=value" into name and value.
struct OptionWord {
    std::string name;
    // Unset when the word has no "=". That differs from "--user=", which gives an empty value and
    // does not take the next word.
    std::optional<std::string> value;
};

// Splits at the first "=", so "--user=a=b" gives "--user" and "a=b". Short options are not split:
// "-u=x" stays whole and ends up as an unknown option.
OptionWord SplitOption(const std::string& word) {
    const auto equals = word.find('=');
    if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
        return {word.substr(0, equals), word.substr(equals + 1)};
    }
    return {word, std::nullopt};
}

// Lets an argument such as "-5" through as a plain word. This works because no short option is a
// digit.
bool LooksLikeNegativeNumber(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && word[1] >= '0' && word[1] <= '9';
}

int ParseJobs(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long jobs = std::strtol(text.c_str(), &end, 10);
    // An overflowing number is clamped by strtol and shows in errno; text left over after the
    // digits shows in `end`.
    if (text.empty() || *end != '\0' || errno != 0 || jobs < 1 || jobs > 1024) {
        throw UsageError("--jobs needs a whole number from 1 to 1024, not \"" + text + "\"",
                         "fleet");
    }
    return static_cast<int>(jobs);
}

double ParseTimeout(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(text.c_str(), &end);
    // The negated comparison also rejects NaN, which strtod reads from "nan".
    if (text.empty() || *end != '\0' || errno != 0 || !(seconds >= 0) || seconds > 86400) {
        throw UsageError("--timeout needs a number of seconds (0 for none), not \"" + text + "\"",
                         "fleet");
    }
    return seconds;
}

}  // namespace

CliOptions ParseCommandLine(int argc, char** argv) {
    CliOptions options;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-" counts as a word, and after "--" so does everything else, even text that
        // looks like an option.
        if (options_ended || word.empty() || word[0] != '-' || word == "-" ||
            LooksLikeNegativeNumber(word)) {
            options.words.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        const OptionWord option = SplitOption(word);
        // Moves `i` past the word it takes, so it may be called only once per option. The next
        // word is taken whatever it looks like: "--user --json" sets the user to "--json".
        const auto value = [&]() -> std::string {
            if (option.value) return *option.value;
            if (i + 1 >= argc) throw UsageError(option.name + " needs a value");
            return argv[++i];
        };
        // Rejects "--yes=1", whose value would otherwise be ignored without notice.
        const auto no_value = [&] {
            if (option.value) throw UsageError(option.name + " takes no value");
        };
        const std::string& name = option.name;
        if (name == "-h" || name == "--help") {
            no_value();
            options.help = true;
        } else if (name == "--version") {
            no_value();
            options.version = true;
        } else if (name == "-u" || name == "--user") {
            options.user = value();
        } else if (name == "--password-file") {
            options.password_file = value();
        } else if (name == "--secret-file") {
            options.secret_file = value();
        } else if (name == "--module") {
            options.module_path = value();
        } else if (name == "--show-secrets") {
            no_value();
            options.show_secrets = true;
        } else if (name == "-y" || name == "--yes") {
            no_value();
            options.yes = true;
        } else if (name == "--json") {
            no_value();
            // --json and --csv write the same field, so the later one wins.
            options.format = OutputFormat::Json;
        } else if (name == "--csv") {
            no_value();
            options.format = OutputFormat::Csv;
        } else if (name == "--inventory") {
            options.inventory = value();
            options.fleet_option_given = true;
        } else if (name == "-j" || name == "--jobs") {
            // The value is parsed before anything is stored, so a bad number leaves `jobs`
            // unchanged.
            options.jobs = ParseJobs(value());
            options.fleet_option_given = true;
        } else if (name == "--timeout") {
            options.timeout_seconds = ParseTimeout(value());
            options.fleet_option_given = true;
        } else if (name == "--progress") {
            no_value();
            options.progress = ProgressMode::Always;
            options.fleet_option_given = true;
        } else if (name == "--no-progress") {
            no_value();
            options.progress = ProgressMode::Never;
            options.fleet_option_given = true;
        } else if (name == "-p" || name == "--password" || name == "--secret" || name == "--key") {
            // Thrown without calling value(), so the refusal is the same with or without a value,
            // and the message repeats the option's name but not what followed the "=".
            throw UsageError(
                name +
                " is not accepted: a secret on the command line can be read by every "
                "user of this machine. Put it in a file readable only by you and "
                "give --password-file FILE (the administrator's password) or "
                "--secret-file FILE (a new wireless key or PPPoE password), or set "
                "WR745N_PASSWORD / WR745N_SECRET, or let the tool ask on the terminal");
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    return options;
}

}  // namespace wr745nctl
