// A mistake of the operator's (on the command line, in the configuration
// file, an inventory or a values file): exit status 2, with a pointer to
// the help that says more.
#pragma once

#include <stdexcept>
#include <string>

namespace wr745n::ctl {

struct UsageError : std::runtime_error {
    // `help_topic` names the command whose help says more ("fleet" for fleet
    // mode's, "" for the tool's).
    UsageError(const std::string& message, std::string help_topic = {})
        : std::runtime_error(message), text(message), topic(std::move(help_topic)) {}
    std::string text;  // the whole message: what() ends at a NUL that an inventory line held
    std::string topic;
};

}  // namespace wr745n::ctl
