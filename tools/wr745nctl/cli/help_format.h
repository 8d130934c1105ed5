// How --help lists options: "  -u, --user NAME", then the option's help
// from a column on, its further lines in the same column.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace wr745n::ctl {

class HelpFormatter : public CLI::Formatter {
public:
    // "-u, --user": the short form first.
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    // " NAME", " [SECONDS]" as the option's text says, nothing for a switch.
    std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace wr745n::ctl
