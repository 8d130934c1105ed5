#include "cli/argument_forms.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <string_view>

#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

// Secrets that people try to give as options.
constexpr std::array<std::string_view, 3> kSecretOptions = {"--password", "--secret", "--key"};
constexpr char kSecretLetter = 'p';

[[noreturn]] void RefuseSecret(const std::string& typed) {
    throw UsageError(typed +
                     " is not accepted: a secret on the command line can be read by every "
                     "user of this machine. Put it in a file readable only by you and "
                     "give --password-file FILE (the administrator's password) or "
                     "--secret-file FILE (a new wireless key or PPPoE password), or set "
                     "WR745N_PASSWORD / WR745N_SECRET, or let the tool ask on the terminal");
}

bool TakesValue(const CLI::Option& option) { return option.get_expected_min() > 0; }

// An option whose value may be left out shows it in brackets: "[SECONDS]".
bool ValueIsOptional(const CLI::Option& option) {
    return option.get_option_text().starts_with('[');
}

// Digits, perhaps with a fraction: no router address or command word looks
// like that.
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

// A word that is no option: a negative number ("-5") is an argument, and
// "-" alone names standard input.
bool IsOptionWord(std::string_view word) {
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

class Settler {
public:
    Settler(const CLI::App& app, int argc, char** argv)
        : app_(app), words_(argv + 1, argv + argc) {}

    std::vector<std::string> Settle() {
        for (next_ = 0; next_ < words_.size();) {
            const std::string& word = words_[next_++];
            if (word == "--") {
                out_.insert(out_.end(), words_.begin() + static_cast<long>(next_ - 1),
                            words_.end());
                break;
            }
            if (!IsOptionWord(word)) {
                out_.push_back(word);
            } else if (word.starts_with("--")) {
                Long(word);
            } else {
                Letters(word);
            }
        }
        return std::move(out_);
    }

private:
    const CLI::Option& Known(const std::string& name) const {
        const CLI::Option* option = app_.get_option_no_throw(name);
        if (option == nullptr) throw UsageError("unknown option " + name);
        return *option;
    }

    // The next word, as the value of `name`.
    void TakeValue(const std::string& name) {
        if (next_ == words_.size()) throw UsageError(name + " needs a value");
        out_.push_back(words_[next_++]);
    }

    // --name, --name=VALUE, or --name VALUE.
    void Long(const std::string& word) {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (std::find(kSecretOptions.begin(), kSecretOptions.end(), name) != kSecretOptions.end()) {
            RefuseSecret(name);
        }
        const CLI::Option& option = Known(name);
        const bool given = equals != std::string::npos;
        if (ValueIsOptional(option)) {
            out_.push_back(name);
            // "--wait=" with nothing after it is the default too.
            if (given && equals + 1 < word.size()) {
                out_.push_back(word.substr(equals + 1));
            } else if (!given && next_ < words_.size() && IsPlainNumber(words_[next_])) {
                out_.push_back(words_[next_++]);
            } else {
                out_.push_back(option.get_default_str());
            }
        } else if (!TakesValue(option)) {
            if (given) throw UsageError(name + " takes no value");
            out_.push_back(word);
        } else if (given) {
            // The value after '=', which may be empty.
            out_.push_back(name);
            out_.push_back(word.substr(equals + 1));
        } else {
            out_.push_back(word);
            TakeValue(name);
        }
    }

    // -abc: switches, the last of which may take a value, here or in the
    // next word.
    void Letters(const std::string& word) {
        for (size_t i = 1; i < word.size(); ++i) {
            const std::string name = std::string("-") + word[i];
            if (word[i] == kSecretLetter) RefuseSecret(name);
            if (!TakesValue(Known(name))) continue;
            out_.push_back(word);
            if (i + 1 == word.size()) TakeValue(name);
            return;
        }
        out_.push_back(word);
    }

    const CLI::App& app_;
    std::vector<std::string> words_;
    size_t next_ = 0;
    std::vector<std::string> out_;
};

}  // namespace

std::vector<std::string> SettleArgumentForms(const CLI::App& app, int argc, char** argv) {
    return Settler(app, argc, argv).Settle();
}

}  // namespace wr745n::ctl
