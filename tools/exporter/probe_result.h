// What one probe of one router found: whether the router is there, how the
// probe ended, every call it made, and the values it read.
#pragma once

#include <array>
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
};

struct ProbeResult {
    bool up = false;  // the router answered as a TL-WR745N and took the login
    std::optional<host::FailureKind> failure;  // none when every call succeeded in time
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

    bool success() const { return up && !failure.has_value(); }
};

// Every outcome a probe can have, "success" first, then the diagnosis'
// names of the failures a probe can meet.
inline constexpr std::array<host::FailureKind, 6> kProbeFailures = {
    host::FailureKind::Unreachable,     host::FailureKind::CredentialsRefused,
    host::FailureKind::OtherModel,      host::FailureKind::HttpError,
    host::FailureKind::OperationFailed, host::FailureKind::TimedOut,
};
inline constexpr std::string_view kSuccessOutcome = "success";

std::vector<std::string_view> ProbeOutcomeNames();
std::string_view OutcomeName(const ProbeResult& result);

}  // namespace wr745n::exporter
