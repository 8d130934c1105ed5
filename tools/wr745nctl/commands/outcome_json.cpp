/*
 * Writes an outcome into a JSON object that the caller has opened and will close. A failed outcome
 * may hold a top-level "message" from the report as well as the one nested in "error".
 */
#include "commands/outcome_json.h"

#include "output/report_output.h"

namespace wr745n::ctl {

void AddJsonOutcome(JsonWriter& json, const RouterOutcome& outcome) {
    const Report& report = outcome.result.report;
    AddJsonMembers(json, report);
    if (!report.done.empty()) {
        json.Key("message");
        json.String(report.done);
    }
    if (outcome.failure) {
        json.Key("error");
        json.BeginObject();
        json.Key("kind");
        json.String(FailureKindName(outcome.failure->kind));
        json.Key("message");
        json.String(outcome.failure->message);
        json.EndObject();
    }
}

}  // namespace wr745n::ctl
