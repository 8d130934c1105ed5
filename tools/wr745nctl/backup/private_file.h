// Files that hold secrets, written readable by their owner alone.
#pragma once

#include <string>

namespace wr745n::ctl {

// Writes `text` to `path` readable by its owner only, through a temporary
// file beside it that is renamed into place. Returns what went wrong, or
// empty.
std::string WritePrivateFile(const std::string& path, const std::string& text);

}  // namespace wr745n::ctl
