// A probe's answer in the Prometheus text format. Router texts become label
// values in UTF-8, escaped by the serializer as the format requires.
#pragma once

#include <string>

#include "exporter_config.h"
#include "probe_result.h"

namespace wr745n::exporter {

std::string RenderProbe(const ProbeResult& result, const ProbeModule& module);

}  // namespace wr745n::exporter
