// wr745nctl's JSON output against the JSON Schemas in schema/, checked by
// check_json_output.py with the distribution's python3-jsonschema.
#pragma once

#include <string>
#include <vector>

#include "tool_process.h"

namespace wr745n::tool_testing {

enum class JsonShape {
    Router,  // one document: router.schema.json
    Fleet,   // JSON lines: fleet-row.schema.json, the summary fleet-summary.schema.json
};

// Every problem the schemas find in `output`, one a line; empty when none.
std::string SchemaProblems(const std::string& output, JsonShape shape);

// For a run with --json that printed a result (not --help or --version, no
// usage error): fails the current test unless its output matches the schema
// of its shape (Fleet when "fleet" is among the arguments).
void ExpectOutputMatchesSchema(const std::vector<std::string>& args, const ToolRun& run);

}  // namespace wr745n::tool_testing
