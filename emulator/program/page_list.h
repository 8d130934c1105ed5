// What --list-pages prints.
#pragma once

#include <string>

namespace wr745n::emulator {

// One line per page and per form: path, "page" or "form", what it shows or
// changes, in columns.
std::string PageListText();

}  // namespace wr745n::emulator
