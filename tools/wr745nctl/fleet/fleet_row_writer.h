// Fleet rows as an aligned table or as CSV, written out as they arrive. The
// columns, and the table's widths, come from the first rows (up to
// kLookAheadRows): a fleet that fits is laid out exactly from its rows, a
// larger one is printed on with those columns, so that memory stays the
// same however many routers there are.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fleet/fleet_output.h"

namespace wr745n::ctl {

class FleetRowWriter {
public:
    enum class Style { Table, Csv };
    using Output = std::function<void(const std::string& text)>;

    static constexpr size_t kLookAheadRows = 256;

    FleetRowWriter(Style style, Output output);

    // The next router in inventory order.
    void Add(FleetRow row);
    // Writes the rows still held back, or the heading alone for no rows.
    void Finish();

private:
    void Start(bool all_rows_seen);
    std::vector<std::string> Cells(const FleetRow& row) const;
    void Write(const FleetRow& row);

    Style style_;
    Output output_;
    std::vector<FleetRow> held_;  // the look-ahead, until the layout is fixed
    bool started_ = false;
    // The layout: value fields in the order first seen (hidden secrets get
    // no column), the size of a listing, and a column for failures.
    std::vector<std::string> keys_;
    std::vector<std::string> labels_;
    std::string table_key_;  // e.g. "hosts": its column counts the entries
    std::string table_label_;
    bool detail_ = false;
    std::vector<size_t> widths_;
};

}  // namespace wr745n::ctl
