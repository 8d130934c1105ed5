/*
 * Turns router outcomes into one JSON line each and a closing summary, as JSON or as text. Rows go
 * one at a time into FleetTally::Add, and both summaries read nothing but that tally, so every row
 * must be added before a summary is built. An outcome without a failure is ok; otherwise the
 * failure's kind gives its name, and that name is also the key it is counted under.
 */
#include "fleet/fleet_output.h"

#include <cstdio>

#include "commands/outcome_json.h"
#include "output/json_writer.h"
#include "output/report_output.h"

namespace wr745n::ctl {

namespace {

bool Ok(const RouterOutcome& outcome) { return !outcome.failure.has_value(); }

bool Is(const RouterOutcome& outcome, FailureKind kind) {
    return outcome.failure && outcome.failure->kind == kind;
}

}  // namespace

std::string OutcomeName(const RouterOutcome& outcome) {
    return Ok(outcome) ? "ok" : std::string(FailureKindName(outcome.failure->kind));
}

std::string FleetJsonLine(const std::string& command, const FleetRow& row) {
    JsonWriter json;
    json.BeginObject();
    AddJsonRouterHead(json, row.address, command, Ok(row.outcome));
    json.Key("outcome");
    json.String(OutcomeName(row.outcome));
    AddJsonOutcome(json, row.outcome);
    json.Key("seconds");
    json.Number(row.outcome.seconds);
    json.EndObject();
    return json.text() + '\n';
}

// Each row raises `routers` and one entry of `outcomes`; the separate counters are what failed()
// subtracts. With 10 routers, 7 ok, 1 skipped and 1 interrupted, failed() gives 1. A new kind that
// is not to count as failed needs a counter here, a term in failed() and a place in the text
// summary's filter.
void FleetTally::Add(const FleetRow& row) {
    ++routers;
    if (Ok(row.outcome)) ++ok;
    if (Is(row.outcome, FailureKind::Interrupted)) ++interrupted;
    if (Is(row.outcome, FailureKind::NotStarted)) ++not_started;
    if (Is(row.outcome, FailureKind::Skipped)) ++skipped;
    ++outcomes[OutcomeName(row.outcome)];
    for (const auto& field : row.outcome.result.report.fields) {
        // Keys must match exactly, and other fields are passed over. The outcome is not looked at,
        // so a version read before a later step failed still counts.
        Versions* versions = field.key == "firmware"   ? &firmware
                             : field.key == "hardware" ? &hardware
                                                       : nullptr;
        if (versions == nullptr) continue;
        versions->label = field.label;
        ++versions->counts[ShownValue(field)];
    }
}

std::string FleetJsonSummary(const std::string& command, const FleetTally& tally, double seconds,
                             const std::string& stopped_by, const std::string& shard) {
    JsonWriter json;
    json.BeginObject();
    AddJsonVersion(json);
    json.Key("summary");
    json.BeginObject();
    json.Key("command");
    json.String(command);
    if (!shard.empty()) {
        json.Key("shard");
        json.String(shard);
    }
    json.Key("routers");
    json.Number(static_cast<long long>(tally.routers));
    json.Key("ok");
    json.Number(static_cast<long long>(tally.ok));
    json.Key("failed");
    json.Number(static_cast<long long>(tally.failed()));
    json.Key("outcomes");
    json.BeginObject();
    // The map is sorted by name, so the order does not depend on which router finished first.
    for (const auto& [name, count] : tally.outcomes) {
        json.Key(name);
        json.Number(static_cast<long long>(count));
    }
    json.EndObject();
    json.Key("seconds");
    json.Number(seconds);
    if (!stopped_by.empty()) {
        json.Key("stopped_by");
        json.String(stopped_by);
    }
    json.EndObject();
    json.EndObject();
    return json.text() + '\n';
}

std::string FleetSummaryText(const FleetTally& tally, double seconds, const std::string& stopped_by,
                             const std::string& shard) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    const std::string interrupted(FailureKindName(FailureKind::Interrupted));
    const std::string not_started(FailureKindName(FailureKind::NotStarted));
    const std::string skipped(FailureKindName(FailureKind::Skipped));
    const size_t routers = tally.routers;
    std::string out = shard.empty() ? std::string() : "Shard " + shard + ": ";
    out += std::to_string(routers) + (routers == 1 ? " router: " : " routers: ") +
           std::to_string(tally.ok) + " ok, " + std::to_string(tally.failed()) + " failed";
    if (tally.failed() > 0) {
        out += " (";
        bool first = true;
        for (const auto& [name, count] : tally.outcomes) {
            // These names are counted outside failed(), so what stays adds up to the number before
            // the bracket: 10 routers with 6 ok, 2 skipped and 2 timed-out give "2 failed (2
            // timed-out), 2 skipped". As failed() is above zero, at least one name remains.
            if (name == "ok" || name == interrupted || name == not_started || name == skipped)
                continue;
            out += (first ? "" : ", ") + std::to_string(count) + " " + name;
            first = false;
        }
        out += ")";
    }
    if (tally.skipped > 0) out += ", " + std::to_string(tally.skipped) + " " + skipped;
    // A stopped run shows both counts even when they are zero.
    if (!stopped_by.empty()) {
        out += ", " + std::to_string(tally.interrupted) + " " + interrupted + ", " +
               std::to_string(tally.not_started) + " " + not_started;
    }
    out += std::string(" in ") + time + "\n";
    if (!stopped_by.empty()) {
        out += "Stopped by " + stopped_by + ": whether the " + interrupted +
               " routers carried out the command is unknown; the " + not_started +
               " ones were not contacted.\n";
    }

    // The audit's answer: which versions the fleet runs.
    for (const FleetTally::Versions* versions : {&tally.firmware, &tally.hardware}) {
        const auto& counts = versions->counts;
        // No router reported this kind of version, so its label is empty too and the line is left
        // out.
        if (counts.empty()) continue;
        out += versions->label + ": " + std::to_string(counts.size()) +
               (counts.size() == 1 ? " version" : " versions");
        // Up to five versions are listed with their router counts, beyond that only how many there
        // are. With the label "Firmware", 40 routers on A and 10 on B give "Firmware: 2 versions:
        // A (40), B (10)".
        if (counts.size() <= 5) {
            bool first = true;
            for (const auto& [version, count] : counts) {
                out += (first ? ": " : ", ") + version + " (" + std::to_string(count) + ")";
                first = false;
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace wr745n::ctl
