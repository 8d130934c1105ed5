// Deciding for many needles at once whether each occurs in one text. The
// host list asks this for every client's hardware address against the whole
// station page; asking needle by needle costs needles x text length, which
// for thousands of clients and a large page runs into minutes.
#pragma once

#include <string_view>
#include <vector>

namespace wr745n {

// found[i] == (text.find(needles[i]) != npos) for every i; an empty needle
// is found in any text, the empty text included. Decided in one pass over
// the text with an automaton of the distinct needles, so the cost is linear
// in the text plus the needles, and the memory about ten bytes per byte of
// the distinct needles.
std::vector<bool> ContainsEach(std::string_view text, const std::vector<std::string_view>& needles);

}  // namespace wr745n
