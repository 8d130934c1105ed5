/*
 * Overrides how CLI11 writes an option's names and value in --help.
 */
#include "cli/help_format.h"

namespace wr745n::ctl {

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool) const {
    std::string forms;
    for (const std::string& letter : option->get_snames()) forms += "-" + letter + ", ";
    for (const std::string& name : option->get_lnames()) forms += "--" + name + ", ";
    // Cuts the last ", ": "-u, --user, " becomes "-u, --user". An option without names would make
    // the size wrap around.
    forms.resize(forms.size() - 2);
    return forms;
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    const std::string& text = option->get_option_text();
    return text.empty() ? std::string() : " " + text;
}

}  // namespace wr745n::ctl
