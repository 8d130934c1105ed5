// Why the module refuses a wireless change, in the words the tool uses for
// a change that failed and for a dry run that would be refused.
#pragma once

#include <optional>
#include <string>

#include "core/router_names.h"
#include "core/wireless_key.h"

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

// Why a new key is not sent to a router in security mode `mode`: it does
// not fit that mode's rule. Empty when it fits, or the mode takes no key.
inline std::string KeyMisfit(const std::string& address, int mode, const std::string& key) {
    const std::optional<KeyKind> kind = KeyKindOf(mode);
    if (!kind) return {};
    const std::string rule = BrokenKeyRule(key, kind);
    if (rule.empty()) return {};
    return address + " uses the security mode " + SecurityModeName(mode) + ", and " + rule;
}

}  // namespace wr745n::ctl
