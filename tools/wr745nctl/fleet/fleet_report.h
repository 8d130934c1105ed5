// A fleet run's report: each router's row as soon as every earlier router
// is done (JSON lines, an aligned table or CSV), the tally the summary is
// made of, and the summary with the exit status at the end.
#pragma once

#include <string>

#include "core/options.h"
#include "fleet/fleet_output.h"
#include "fleet/fleet_row_writer.h"

namespace wr745n::ctl {

class FleetReport {
public:
    // `progress_shown`: a progress bar on standard error, which a row
    // written to a terminal must clear first.
    FleetReport(const CliOptions& options, std::string command, bool progress_shown);
    FleetReport(const FleetReport&) = delete;
    FleetReport& operator=(const FleetReport&) = delete;

    // The next router in inventory order. Its row goes out (a batch at a
    // time, flushed by Flush()); only its tally stays behind.
    void Add(FleetRow row);
    void Flush();
    // The rows still held back and the summary. Returns the exit status: 0
    // when every router succeeded or was skipped, and 128 + the signal's
    // number when `stop_signal` stopped the run; else 1, or with detailed
    // exit codes the status of the way every failed router failed
    // (FailureExitStatus), kExitMixedFailures when they failed in more.
    int Finish(double seconds, int stop_signal);

private:
    void ToStandardOutput(const std::string& text) const;

    const CliOptions& options_;
    std::string command_;
    bool progress_shown_;
    FleetTally tally_;
    // The exit status of the failed routers' way of failing so far, 0 while
    // none failed; kExitMixedFailures once two differ.
    int failure_status_ = 0;
    FleetRowWriter rows_;
};

}  // namespace wr745n::ctl
