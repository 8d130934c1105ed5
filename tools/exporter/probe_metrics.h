// A probe's answer in the Prometheus text format. Router texts become label
// values in UTF-8 (LabelText), escaped by the serializer as the format
// requires.
#pragma once

#include <string>

#include "exporter_config.h"
#include "probe_result.h"

namespace wr745n::exporter {

std::string RenderProbe(const ProbeResult& result, const ProbeModule& module);

// For a probe asked with debug=true: every call with its result and time,
// the diagnosis, then the metrics the probe would have answered.
std::string RenderProbeDebug(const ProbeResult& result, const ProbeModule& module,
                             const std::string& target, double seconds_allowed);

}  // namespace wr745n::exporter
