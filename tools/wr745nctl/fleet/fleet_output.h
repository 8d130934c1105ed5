// Fleet results: one JSON line per router, and the summary, which is built
// from a running tally so that no row has to be kept once it is printed.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "commands/command_call.h"

namespace wr745n::ctl {

// A router given up is a RouterOutcome whose failure is TimedOut.
struct FleetRow {
    std::string address;
    RouterOutcome outcome;
};

// The outcome's stable name: "ok" or a failure kind.
std::string OutcomeName(const RouterOutcome& outcome);

// What the summary needs of the rows printed so far.
struct FleetTally {
    struct Versions {
        std::string label;                     // e.g. "Firmware"
        std::map<std::string, size_t> counts;  // routers per version, as people read it
    };

    size_t routers = 0;
    size_t ok = 0;
    // Routers of a stopped run, neither ok nor failed.
    size_t interrupted = 0;
    size_t not_started = 0;
    size_t skipped = 0;                      // left alone on purpose: neither ok nor failed
    std::map<std::string, size_t> outcomes;  // routers per outcome name, "ok" included
    Versions firmware;
    Versions hardware;

    void Add(const FleetRow& row);
    size_t failed() const { return routers - ok - interrupted - not_started - skipped; }
};

// One JSON line for one router, with its line end.
std::string FleetJsonLine(const std::string& command, const FleetRow& row);
// The closing JSON line: counts per outcome and the time taken, the signal
// that stopped the run (`stopped_by`, empty when none did) and the shard run
// (`shard`, "K/N", empty for the whole inventory).
std::string FleetJsonSummary(const std::string& command, const FleetTally& tally, double seconds,
                             const std::string& stopped_by = {}, const std::string& shard = {});
// E.g. "50 routers: 48 ok, 2 failed (1 unreachable, 1 timed-out) in 1.4 s",
// then a tally of the firmware and hardware versions found. A stopped run
// counts its interrupted and not-started routers apart and says what
// stopped it. A shard run starts with "Shard K/N: ".
std::string FleetSummaryText(const FleetTally& tally, double seconds,
                             const std::string& stopped_by = {}, const std::string& shard = {});

}  // namespace wr745n::ctl
