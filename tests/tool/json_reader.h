// The tool's strict JSON reader, which the tests read its output with.
#pragma once

#include "wr745nctl/json_reader.h"

namespace wr745n::tool_testing {

using wr745nctl::Json;
using wr745nctl::ParseJson;
using wr745nctl::ParseJsonLines;

}  // namespace wr745n::tool_testing
