// Fleet results: one row per router in inventory order and a summary, as a
// table, CSV or JSON lines.
#pragma once

#include <string>
#include <vector>

#include "fleet_runner.h"

namespace wr745nctl {

// A router given up is a RouterOutcome whose failure is TimedOut.
struct FleetRow {
    std::string address;
    RouterOutcome outcome;
};

// The outcome's stable name: "ok" or a failure kind.
std::string OutcomeName(const RouterOutcome& outcome);

// One JSON line for one router, with its line end.
std::string FleetJsonLine(const std::string& command, const FleetRow& row);
// The closing JSON line: counts per outcome and the time taken.
std::string FleetJsonSummary(const std::string& command, const std::vector<FleetRow>& rows,
                             double seconds);

std::string FleetTable(const std::vector<FleetRow>& rows);
std::string FleetCsv(const std::vector<FleetRow>& rows);
// E.g. "50 routers: 48 ok, 2 failed (1 unreachable, 1 timed-out) in 1.4 s",
// then a tally of the firmware and hardware versions found.
std::string FleetSummaryText(const std::vector<FleetRow>& rows, double seconds);

}  // namespace wr745nctl
