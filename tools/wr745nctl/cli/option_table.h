// Every command-line option, once: the parser reads the command line with
// this table and --help lists the options from it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/options.h"

namespace wr745n::ctl {

enum class OptionValue {
    None,      // a switch
    Required,  // --name VALUE or --name=VALUE
    Optional,  // --name, --name=VALUE, or --name VALUE when VALUE is a number
    Refused,   // a secret on the command line: refused, with or without a value
};

enum class OptionGroup { Tool, Fleet };

struct OptionDef {
    std::string_view name;  // the long name, without "--"
    char letter;            // the short form, or 0
    OptionValue value;
    std::string_view value_name;  // e.g. "FILE", shown in --help
    OptionGroup group;            // fleet options are refused outside fleet mode
    bool in_config;               // the configuration file may set it, by its long name
    std::string_view help;        // its lines in --help; empty: not listed
    void (*apply)(CliOptions& options, const std::string& value);  // null when refused
};

std::span<const OptionDef> AllOptions();

// The option of that long name, or null.
const OptionDef* FindOption(std::string_view name);

// How --help lists a group: each option's forms, then its help from
// `column` on.
std::string OptionList(OptionGroup group, size_t column);

}  // namespace wr745n::ctl
