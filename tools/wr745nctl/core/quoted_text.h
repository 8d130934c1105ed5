// The router's pages hold the network name, the wireless key and the PPPoE
// account and password in quotes, but the plug-in tells a page's fields
// apart by counting its commas, quoted or not. A comma in one of these
// texts would cut it short when read back and shift every field after it
// (a name with a comma reads back without its channel, and the next change
// of channel would rename the network): the tool sends none.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::ctl {

// What is wrong with `text` as one of those texts; empty when nothing is.
inline std::string QuotedTextProblem(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return {};
    return "holds a comma, which the router's pages cannot carry in it: they tell their fields "
           "apart by commas, so it would read back cut at the comma and the values after it "
           "wrong";
}

}  // namespace wr745n::ctl
