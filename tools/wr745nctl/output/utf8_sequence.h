// Where one UTF-8 character ends: the output writers keep what they print
// valid UTF-8 whatever bytes reach them.
#pragma once

#include <cstddef>
#include <string_view>

namespace wr745n::ctl {

// Length of the well-formed UTF-8 sequence of two to four bytes at text[i],
// or 0 when the bytes there are not one (ASCII included).
size_t Utf8SequenceLength(std::string_view text, size_t i);

// True when text[i] starts one of the C1 controls U+0080 to U+009F, which a
// terminal obeys like ESC sequences: 0xC2 followed by 0x80 to 0x9F. The
// code point is then the second byte's value.
bool IsC1Control(std::string_view text, size_t i);

}  // namespace wr745n::ctl
