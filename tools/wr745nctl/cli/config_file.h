// The operator's defaults: ~/.config/wr745nctl/config (under
// $XDG_CONFIG_HOME when that is set), or the file --config names. One
// `key = value` a line; blank lines and lines starting with # are skipped.
// The keys are the long names of the options it may set: user,
// password-file, module, timeout.
#pragma once

#include <string>

#include "core/options.h"

namespace wr745n::ctl {

// $XDG_CONFIG_HOME/wr745nctl/config, else $HOME/.config/wr745nctl/config;
// empty when neither variable gives an absolute directory.
std::string DefaultConfigPath();

// Reads the file that --config names, else the default one when it exists,
// and sets what it holds unless the command line gave that option. A
// relative path in the file is taken from the file's directory; ~/ is the
// home directory. Throws UsageError naming the file and line of a mistake.
void ApplyConfigFile(CliOptions& options);

}  // namespace wr745n::ctl
