// A table for people that fits a given number of terminal columns: the
// widest columns are narrowed until the lines fit, and a cell longer than
// its column wraps onto lines of its own, between words where it can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wr745n::ctl {

// `text` cut into lines of at most `width` terminal columns: at spaces
// (which are dropped there), else after a '/' or ',', else anywhere between
// two characters.
std::vector<std::string> WrappedCell(std::string_view text, size_t width);

// Like AlignedTable, columns two spaces apart, but no line wider than
// `width` as long as every column can have a few columns of its own.
std::string FittedTable(const std::vector<std::string>& headings,
                        const std::vector<std::vector<std::string>>& rows, size_t width);

}  // namespace wr745n::ctl
