#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/option_table.h"
#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

bool LooksLikeNegativeNumber(const char* word) {
    return word[0] == '-' && word[1] >= '0' && word[1] <= '9';
}

// The word after an option whose value is optional is its value when it
// is a plain number (digits, perhaps with a fraction): no router address
// or command word looks like that.
bool IsPlainNumber(std::string_view word) {
    const size_t point = word.find('.');
    const std::string_view whole = word.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : word.substr(point + 1);
    const auto digits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return !whole.empty() && digits(whole) && digits(fraction) &&
           (point == std::string_view::npos || !fraction.empty());
}

const OptionDef* FindByLetter(int letter) {
    for (const auto& option : AllOptions()) {
        if (option.letter != 0 && option.letter == letter) return &option;
    }
    return nullptr;
}

[[noreturn]] void RefuseSecret(const std::string& typed) {
    throw UsageError(typed +
                     " is not accepted: a secret on the command line can be read by every "
                     "user of this machine. Put it in a file readable only by you and "
                     "give --password-file FILE (the administrator's password) or "
                     "--secret-file FILE (a new wireless key or PPPoE password), or set "
                     "WR745N_PASSWORD / WR745N_SECRET, or let the tool ask on the terminal");
}

// getopt_long's view of the option table. Words come back in order (the
// leading '-'), and a missing value is told apart from an unknown option
// (the ':').
struct GetoptTable {
    std::string letters = "-:";
    std::vector<option> longs;

    GetoptTable() {
        for (const auto& def : AllOptions()) {
            const int has_arg =
                def.value == OptionValue::Required ? required_argument
                : def.value == OptionValue::Refused || def.value == OptionValue::Optional
                    ? optional_argument
                    : no_argument;
            longs.push_back({def.name.data(), has_arg, nullptr, def.letter});
            if (def.letter == 0) continue;
            letters += def.letter;
            if (has_arg == required_argument) letters += ':';
            if (has_arg == optional_argument) letters += "::";
        }
        longs.push_back({nullptr, 0, nullptr, 0});
    }
};

}  // namespace

bool CliOptions::Given(std::string_view name) const {
    return std::find(given.begin(), given.end(), name) != given.end();
}

CliOptions ParseCommandLine(int argc, char** argv) {
    CliOptions options;
    static const GetoptTable table;

    // getopt would read a negative number such as "-5" as options; it sees
    // the word without its sign instead, and `typed` puts the sign back.
    std::vector<char*> args(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        if (LooksLikeNegativeNumber(argv[i])) args[i] = argv[i] + 1;
    }
    const auto typed = [&](const char* text) -> std::string {
        for (int i = 1; i < argc; ++i) {
            if (text == args[i] && args[i] != argv[i]) return argv[i];
        }
        return text;
    };

    opterr = 0;
    optind = 0;  // a fresh scan
    while (true) {
        // The word the next option is read from: a long option fills its
        // own, short ones may share one.
        const int next = std::max(optind, 1);
        const char* word = next < argc ? args[next] : "";
        const bool long_form = std::strncmp(word, "--", 2) == 0;
        // NOLINTBEGIN(concurrency-mt-unsafe): read once, before any thread starts
        const int code =
            getopt_long(argc, args.data(), table.letters.c_str(), table.longs.data(), nullptr);
        // NOLINTEND(concurrency-mt-unsafe)
        if (code == -1) break;
        if (code == 1) {
            options.words.push_back(typed(optarg));
            continue;
        }
        // The option as typed, for messages; long names only in full.
        std::string name;
        const OptionDef* def = nullptr;
        if (long_form) {
            name = std::string(word, std::strcspn(word, "="));
            def = FindOption(std::string_view(name).substr(2));
        } else {
            const int letter = code == '?' || code == ':' ? optopt : code;
            name = std::string("-") + static_cast<char>(letter);
            def = FindByLetter(letter);
        }
        if (def == nullptr) throw UsageError("unknown option " + name);
        if (code == ':') throw UsageError(name + " needs a value");
        if (code == '?') throw UsageError(name + " takes no value");
        if (def->value == OptionValue::Refused) RefuseSecret(name);
        std::string value;
        if (def->value == OptionValue::Required ||
            (optarg != nullptr && def->value == OptionValue::Optional)) {
            value = typed(optarg);
        } else if (def->value == OptionValue::Optional && optind < argc &&
                   IsPlainNumber(args[optind]) && args[optind] == argv[optind]) {
            value = args[optind++];
        }
        def->apply(options, value);
        options.given.push_back(def->name);
        if (def->group == OptionGroup::Fleet) options.fleet_option_given = true;
    }
    // Everything after "--".
    for (int i = std::max(optind, 1); i < argc; ++i) options.words.push_back(typed(args[i]));
    return options;
}

}  // namespace wr745n::ctl
