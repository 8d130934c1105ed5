// The operator's defaults: ~/.config/wr745nctl/config (under
// $XDG_CONFIG_HOME when that is set), or the file --config names. One
// `key = value` a line; blank lines and lines starting with # are skipped.
// The keys are the long names of the options it may set: user,
// password-file, module, timeout.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace wr745n::ctl {

// $XDG_CONFIG_HOME/wr745nctl/config, else $HOME/.config/wr745nctl/config;
// empty when neither variable gives an absolute directory.
std::string DefaultConfigPath();

// Reads `path` (what --config named), else the default file when it
// exists, and gives each option of `app` that the file may set (those
// configurable) its value unless the command line gave that option. A
// relative path in the file is taken from the file's directory; ~/ is the
// home directory. Throws UsageError naming the file and line of a mistake.
//
// The file's format is the tool's own, read here rather than by CLI11's
// configuration reader, which names no line in its errors, takes sections
// and arrays, and reads relative paths from the current directory.
void ApplyConfigFile(const std::string& path, CLI::App& app);

}  // namespace wr745n::ctl
