// Router texts for a terminal and for a spreadsheet. The router names its
// network, its hosts and its log lines itself: what it sends must not move
// the cursor, retitle the window, hide earlier output or start a formula.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::ctl {

// `utf8` with every C0 control except TAB, DEL and every C1 control written
// as \xHH, HH the code point in lower-case hex (ESC is \x1b, U+009B \x9b),
// and every backslash doubled, so that an escape never stands for text the
// router sent. Bytes that are not UTF-8 become U+FFFD.
std::string VisibleText(std::string_view utf8);

// VisibleText as a CSV cell: a text that a spreadsheet would read as a
// formula (it begins with = + - @ TAB or CR) gets a ' in front.
std::string SpreadsheetText(std::string_view utf8);

}  // namespace wr745n::ctl
