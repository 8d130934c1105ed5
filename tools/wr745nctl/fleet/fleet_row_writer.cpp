/*
 * Lays out fleet rows in columns that are learned from the rows themselves. Add() holds rows back
 * until the look-ahead is full, or Finish() finds the run was shorter; either way Start() fixes
 * the columns, writes the heading and releases what was held. From then on rows pass straight
 * through Write(), and the layout no longer changes.
 */
#include "fleet/fleet_row_writer.h"

#include "output/report_output.h"
#include "output/visible_text.h"

namespace wr745n::ctl {

FleetRowWriter::FleetRowWriter(Style style, Output output)
    : style_(style), output_(std::move(output)) {}

void FleetRowWriter::Add(FleetRow row) {
    if (started_) {
        Write(row);
        return;
    }
    held_.push_back(std::move(row));
    // The 256th row starts the output without knowing whether more follow, so a fleet of exactly
    // 256 gets the Detail column even when nothing failed.
    if (held_.size() == kLookAheadRows) Start(false);
}

void FleetRowWriter::Finish() {
    if (!started_) Start(true);
}

// Runs once. A field that first turns up after this has no column, and Cells() leaves it out.
void FleetRowWriter::Start(bool all_rows_seen) {
    started_ = true;
    bool any_failed = false;
    for (const auto& row : held_) {
        any_failed = any_failed || row.outcome.failure.has_value();
        const Report& report = row.outcome.result.report;
        for (const auto& field : report.fields) {
            // Skipped before the key is recorded, so a secret hidden in every held row adds
            // neither a heading nor an empty column.
            if (std::holds_alternative<HiddenSecret>(field.value)) continue;
            bool known = false;
            for (const auto& key : keys_) known = known || key == field.key;
            if (!known) {
                keys_.push_back(field.key);
                labels_.push_back(field.label);
            }
        }
        if (report.table && table_key_.empty()) {
            table_key_ = report.table->key;
            table_label_ = report.table->key == "hosts" ? "Hosts" : "Entries";
        }
    }
    // Past the look-ahead a failure may still come, and needs its column.
    detail_ = any_failed || !all_rows_seen;

    std::vector<std::string> heading;
    if (style_ == Style::Table) {
        heading = {"Address", "Result"};
        heading.insert(heading.end(), labels_.begin(), labels_.end());
        if (!table_key_.empty()) heading.push_back(table_label_);
        if (detail_) heading.push_back("Detail");
        std::vector<std::vector<std::string>> cells;
        cells.reserve(held_.size());
        for (const auto& row : held_) cells.push_back(Cells(row));
        widths_ = ColumnWidths(heading, cells);
        output_(AlignedLine(widths_, heading));
    } else {
        heading = {"address", "outcome"};
        heading.insert(heading.end(), keys_.begin(), keys_.end());
        if (!table_key_.empty()) heading.push_back(table_key_);
        // Unlike the table's Detail, this column is present even without failures, so the CSV's
        // last column does not depend on how the run went.
        heading.push_back("message");
        output_(CsvRecord(heading));
    }
    for (const auto& row : held_) Write(row);
    held_.clear();
    // clear() alone keeps the capacity; this asks for the look-ahead's memory back, as no row is
    // held again.
    held_.shrink_to_fit();
}

// Must yield one cell per heading, in the order Start() builds them: address, outcome, the keys,
// the listing's size, the failure. A field the router did not report becomes an empty cell, so
// later cells stay under their headings.
std::vector<std::string> FleetRowWriter::Cells(const FleetRow& row) const {
    const bool table = style_ == Style::Table;
    // The address and the diagnosis are the operator's words and the tool's,
    // but a host name may still hold any byte above ASCII.
    std::vector<std::string> cells = {VisibleText(row.address), OutcomeName(row.outcome)};
    const Report& report = row.outcome.result.report;
    for (const auto& key : keys_) {
        std::string cell;
        for (const auto& field : report.fields) {
            if (field.key == key) cell = table ? ShownValue(field) : PlainValue(field);
        }
        cells.push_back(std::move(cell));
    }
    if (!table_key_.empty()) {
        // Empty means the router gave no listing, while 0 means it gave one without entries.
        cells.push_back(report.table ? std::to_string(report.table->rows.size()) : std::string());
    }
    if (!table || detail_) {
        cells.push_back(row.outcome.failure ? VisibleText(row.outcome.failure->message)
                                            : std::string());
    }
    return cells;
}

void FleetRowWriter::Write(const FleetRow& row) {
    output_(style_ == Style::Table ? AlignedLine(widths_, Cells(row)) : CsvRecord(Cells(row)));
}

}  // namespace wr745n::ctl
