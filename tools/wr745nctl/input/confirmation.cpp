/*
 * Asks the operator to confirm on the terminal, writing the question to standard error so that it
 * stays out of the standard output, and takes whatever is not the expected answer as a refusal.
 */
#include "input/confirmation.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "output/visible_text.h"

namespace wr745n::ctl {

bool CanAskOnTerminal() { return isatty(STDIN_FILENO) != 0; }

Confirmation AskOnTerminal(const std::string& question, const std::string& typed_word) {
    if (!CanAskOnTerminal()) return Confirmation::NoTerminal;
    const std::string hint = typed_word.empty() ? " [y/N] " : " Type " + typed_word + " to go on: ";
    std::fputs(VisibleText(question + hint).c_str(), stderr);
    std::fflush(stderr);
    std::string answer;
    // End of input is a refusal too, never a silent yes.
    if (!std::getline(std::cin, answer)) return Confirmation::Declined;
    if (!typed_word.empty())
        return answer == typed_word ? Confirmation::Given : Confirmation::Declined;
    return answer == "y" || answer == "Y" || answer == "yes" ? Confirmation::Given
                                                             : Confirmation::Declined;
}

}  // namespace wr745n::ctl
