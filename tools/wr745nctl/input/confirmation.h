// Asking before a change that cannot be undone.
#pragma once

#include <string>

namespace wr745n::ctl {

enum class Confirmation { Given, Declined, NoTerminal };

// With `typed_word` empty the user answers y or n; otherwise the user must
// type that word (for a factory reset: "yes").
Confirmation AskOnTerminal(const std::string& question, const std::string& typed_word);

// Whether standard input is a terminal to ask on.
bool CanAskOnTerminal();

}  // namespace wr745n::ctl
