#include "probe_result.h"

#include <array>

namespace wr745n::exporter {

namespace {

using host::FailureKind;

// The failures a probe's own calls can meet, as the diagnosis names them.
constexpr std::array<FailureKind, 5> kDiagnosedFailures = {
    FailureKind::Unreachable, FailureKind::CredentialsRefused, FailureKind::OtherModel,
    FailureKind::HttpError,   FailureKind::OperationFailed,
};

}  // namespace

std::vector<std::string_view> ProbeOutcomeNames() {
    std::vector<std::string_view> names = {kSuccessOutcome};
    for (const auto kind : kDiagnosedFailures) names.push_back(host::FailureKindName(kind));
    names.push_back(host::FailureKindName(FailureKind::TimedOut));
    names.push_back(kNoSlotOutcome);
    return names;
}

std::string_view OutcomeName(const ProbeResult& result) {
    if (result.no_slot) return kNoSlotOutcome;
    if (result.timed_out) return host::FailureKindName(FailureKind::TimedOut);
    if (result.failure) return host::FailureKindName(*result.failure);
    // Not up and no failure cannot happen: a failed detection is diagnosed.
    return result.up == true ? kSuccessOutcome
                             : host::FailureKindName(FailureKind::OperationFailed);
}

}  // namespace wr745n::exporter
