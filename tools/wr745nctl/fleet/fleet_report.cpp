/*
 * Turns the outcomes of a fleet run into output and an exit status. Add() tallies a row and folds
 * its failure into one running status, then prints it as a JSON line or hands it to the row
 * writer, whose text comes back through ToStandardOutput(). Finish() must come last, since it
 * releases the held rows and adds the summary. The options are kept by reference and must outlive
 * the report.
 */
#include "fleet/fleet_report.h"

#include <cstdio>

#include "core/exit_status.h"
#include "host/signal_watcher.h"
#include "output/print.h"

namespace wr745n::ctl {

namespace {

// A router that failed, not one left alone or stopped by a signal.
bool IsFailure(const RouterOutcome& outcome) {
    if (!outcome.failure) return false;
    const FailureKind kind = outcome.failure->kind;
    return kind != FailureKind::Skipped && kind != FailureKind::Interrupted &&
           kind != FailureKind::NotStarted;
}

}  // namespace

FleetReport::FleetReport(const CliOptions& options, std::string command, bool progress_shown)
    : options_(options),
      command_(std::move(command)),
      progress_shown_(progress_shown),
      rows_(options.format == OutputFormat::Csv ? FleetRowWriter::Style::Csv
                                                : FleetRowWriter::Style::Table,
            [this](const std::string& text) { ToStandardOutput(text); }) {}

void FleetReport::ToStandardOutput(const std::string& text) const {
    // Returns to the start of the line and erases it, or the row would be written over the remains
    // of the bar.
    if (progress_shown_) Write(stderr, "\r\x1b[K");
    Write(stdout, text);
}

void FleetReport::Add(FleetRow row) {
    tally_.Add(row);
    if (IsFailure(row.outcome)) {
        // Worked out as detailed even when plain codes are asked for; Finish() picks which to
        // return. Two failures of status A keep A, a later B makes it kExitMixedFailures, and a
        // further A leaves that unchanged.
        const int status = FailureExitStatus(row.outcome.failure->kind, ExitCodes::Detailed);
        failure_status_ =
            failure_status_ == 0 || failure_status_ == status ? status : kExitMixedFailures;
    }
    if (options_.format == OutputFormat::Json) {
        ToStandardOutput(FleetJsonLine(command_, row));
    } else {
        rows_.Add(std::move(row));
    }
}

void FleetReport::Flush() { wr745n::ctl::Flush(stdout); }

int FleetReport::Finish(double seconds, int stop_signal) {
    const std::string stopped_by = stop_signal != 0 ? host::SignalName(stop_signal) : "";
    const FleetShard& shard = options_.shard;
    const std::string shard_run =
        shard.count > 1 ? std::to_string(shard.index) + "/" + std::to_string(shard.count) : "";
    switch (options_.format) {
        case OutputFormat::Json:
            // The row writer is left alone: finishing it would print a table heading although no
            // row reached it.
            PrintRecord(FleetJsonSummary(command_, tally_, seconds, stopped_by, shard_run));
            break;
        case OutputFormat::Csv:
            rows_.Finish();
            if (!options_.quiet) {
                // On standard error, so that the CSV on standard output holds records only.
                Print(stderr, FleetSummaryText(tally_, seconds, stopped_by, shard_run));
            }
            break;
        case OutputFormat::Text:
            rows_.Finish();
            PrintRecord("\n" + FleetSummaryText(tally_, seconds, stopped_by, shard_run));
            break;
    }
    if (stop_signal != 0) return host::SignalExitStatus(stop_signal);
    if (tally_.ok + tally_.skipped == tally_.routers) return kExitSuccess;
    return options_.exit_codes == ExitCodes::Detailed ? failure_status_ : kExitOperationFailed;
}

}  // namespace wr745n::ctl
