// Why the module refuses a wireless change, in the words the tool uses for
// a change that failed and for a dry run that would be refused.
#pragma once

#include <string>

namespace wr745n::ctl {

inline std::string WirelessOffAdvice(const std::string& address) {
    return "the wireless network is switched off; switch it on first with: wr745nctl " + address +
           " wifi on";
}

inline std::string NoSecurityAdvice(const std::string& address) {
    return "the wireless network has no security, so it has no key; choose a mode with: "
           "wr745nctl " +
           address + " wifi security psk3";
}

}  // namespace wr745n::ctl
