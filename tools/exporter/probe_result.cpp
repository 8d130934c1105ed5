#include "probe_result.h"

namespace wr745n::exporter {

std::vector<std::string_view> ProbeOutcomeNames() {
    std::vector<std::string_view> names = {kSuccessOutcome};
    for (const auto kind : kProbeFailures) names.push_back(host::FailureKindName(kind));
    return names;
}

std::string_view OutcomeName(const ProbeResult& result) {
    if (result.failure) return host::FailureKindName(*result.failure);
    // Not up and no failure cannot happen: a failed detection is diagnosed.
    return result.up ? kSuccessOutcome : host::FailureKindName(host::FailureKind::OperationFailed);
}

}  // namespace wr745n::exporter
