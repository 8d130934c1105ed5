// Lists of words in messages: "a, b or c", and the words of a list nearest
// to one that was mistyped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr745n::ctl {

// "a", "a or b", "a, b or c" with `conjunction` " or " (or " and ").
std::string ListText(std::span<const std::string_view> words, std::string_view conjunction);

// The words of `known` that `typed` most likely meant, in their order: those
// it begins (two letters at least), else those it is closest to by letters
// left out, added, changed or swapped, ASCII case aside, when that is one
// edit for a short word and at most two otherwise. Empty when none is that
// close.
std::vector<std::string_view> NearestWords(std::string_view typed,
                                           std::span<const std::string_view> known);

}  // namespace wr745n::ctl
