// What one probe of one router found: whether the router is there, how the
// probe ended, every call it made, and the values it read.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/failure_diagnosis.h"

namespace wr745n::exporter {

struct CallOutcome {
    std::string call;  // the export's name, e.g. "GetWifiChannel"
    bool ok = false;
    double seconds = 0;  // from asking for a slot to the result, or to the deadline
    std::string note;    // why a call has no result: "no slot", "still running at the deadline"
};

struct ProbeResult {
    // The router answered as a TL-WR745N and took the login; unset when the
    // detection never got a call slot, so nothing is known of the router.
    std::optional<bool> up;
    std::optional<host::FailureKind> failure;  // the first failure's diagnosis
    bool timed_out = false;                    // a call was still running at the deadline
    bool no_slot = false;   // a call got no slot before the deadline and was never made
    std::string diagnosis;  // the diagnosis's own line, when there was one
    double seconds = 0;
    std::vector<CallOutcome> calls;  // in the order they were made
    // Values read; unset when their call failed or was not made. Texts are
    // the router's GBK bytes.
    std::optional<std::string> firmware;
    std::optional<std::string> hardware;
    std::optional<bool> wan_link_up;
    std::optional<int> wan_connection_type;  // as the router numbers it
    std::optional<bool> wifi_enabled;
    std::optional<int> wifi_channel;
    std::optional<int> wifi_security_mode;  // 0 to 4
    std::optional<std::string> network_name;
    std::optional<std::map<std::string, int>> hosts;  // count per connection kind's name

    bool success() const { return up == true && !failure && !timed_out && !no_slot; }
};

// The outcomes' names: "success", the diagnosis' names of the failures a
// probe can meet, "timed-out" and "no-slot" (the exporter had no call slot
// free in time: the exporter is saturated, not the router slow).
inline constexpr std::string_view kSuccessOutcome = "success";
inline constexpr std::string_view kNoSlotOutcome = "no-slot";

std::vector<std::string_view> ProbeOutcomeNames();
// The deadline's outcome (timed-out, no-slot) wins over an earlier failure.
std::string_view OutcomeName(const ProbeResult& result);

}  // namespace wr745n::exporter
