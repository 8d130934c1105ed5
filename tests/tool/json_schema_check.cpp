/*
 * Hands a tool run's output to a Python checker and turns its verdict into a test failure; the
 * run's arguments and exit status decide whether it is checked, and the arguments alone against
 * which shape.
 */
#include "json_schema_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wr745n::tool_testing {

namespace {

// Compares whole arguments, so "--json=x" does not count as "--json".
bool Has(const std::vector<std::string>& args, const char* word) {
    return std::find(args.begin(), args.end(), word) != args.end();
}

}  // namespace

std::string SchemaProblems(const std::string& output, JsonShape shape) {
    const ToolRun check = RunProgram(WR745N_PYTHON3, {{WR745N_JSON_CHECK, WR745N_SCHEMA_DIR,
                                                       shape == JsonShape::Fleet    ? "fleet"
                                                       : shape == JsonShape::Backup ? "backup"
                                                                                    : "router"},
                                                      {},
                                                      output,
                                                      {}});
    // Only status 0 is a match. Otherwise the text is never empty, even from a checker that
    // printed nothing, because the status is appended: the caller takes an empty text as success.
    if (check.status == 0) return {};
    return check.out + check.err + "(status " + std::to_string(check.status) + ")";
}

void ExpectOutputMatchesSchema(const std::vector<std::string>& args, const ToolRun& run) {
    if (!Has(args, "--json") || Has(args, "--help") || Has(args, "-h") || Has(args, "--version"))
        return;
    // Usage errors and a module that cannot be loaded print no document.
    if (run.status == 2 || run.status == 3) return;
    const JsonShape shape = Has(args, "fleet") ? JsonShape::Fleet : JsonShape::Router;
    const std::string problems = SchemaProblems(run.out, shape);
    EXPECT_EQ(problems, "") << "the output does not match its schema:\n" << run.out;
}

}  // namespace wr745n::tool_testing
