/*
 * Turns a fleet's results into text: JSON lines, an aligned table, CSV and a closing summary, each
 * returned as a string. The table and the CSV share two steps: CollectColumns merges the fields of
 * all reports into one set of columns, then ValueCells lays each router's report out under them,
 * so that routers which reported different fields still line up. A JSON line needs no such pass,
 * because it names its own members and depends on one row alone. A router counts as ok when its
 * outcome holds no failure, whatever its report contains.
 */
#include "fleet_output.h"

#include <cstdio>
#include <map>

#include "json_writer.h"
#include "report_output.h"

namespace wr745nctl {

namespace {

bool Ok(const RouterOutcome& outcome) { return !outcome.failure.has_value(); }

std::string FailureMessage(const RouterOutcome& outcome) {
    return outcome.failure ? outcome.failure->message : std::string();
}

// The value columns: every field seen, in the order first seen, and the
// table's size. Hidden secrets get no column.
struct Columns {
    std::vector<std::string> keys;
    std::vector<std::string> labels;
    std::string table_key;  // e.g. "hosts": its column counts the rows
    std::string table_label;
};

// Needs all rows at once, since a later router may add a column. Reports with the fields a, b and
// then b, c give the columns a, b, c.
Columns CollectColumns(const std::vector<FleetRow>& rows) {
    Columns columns;
    for (const auto& row : rows) {
        const Report& report = row.outcome.result.report;
        for (const auto& field : report.fields) {
            // Skipped per field, not per key: a key that is hidden in one report still gets its
            // column when another report shows it.
            if (std::holds_alternative<HiddenSecret>(field.value)) continue;
            bool known = false;
            for (const auto& key : columns.keys) known = known || key == field.key;
            if (!known) {
                // Keys and labels grow together, so index i names the same column in both. The
                // label comes from the first report that has the key.
                columns.keys.push_back(field.key);
                columns.labels.push_back(field.label);
            }
        }
        // The first report with a table names the single count column; later tables do not add
        // another.
        if (report.table && columns.table_key.empty()) {
            columns.table_key = report.table->key;
            columns.table_label = report.table->key == "hosts" ? "Hosts" : "Entries";
        }
    }
    return columns;
}

// Gives one cell per key, plus the count cell under the same condition that FleetTable and
// FleetCsv use for its heading. Changing one without the others would shift the cells that follow.
std::vector<std::string> ValueCells(const Columns& columns, const RouterOutcome& outcome,
                                    bool plain) {
    std::vector<std::string> cells;
    const Report& report = outcome.result.report;
    for (const auto& key : columns.keys) {
        // Stays empty when this router's report lacks the field, as with one that failed early;
        // the empty cell keeps the later ones in their columns.
        std::string cell;
        for (const auto& field : report.fields) {
            if (field.key == key) cell = plain ? PlainValue(field) : ShownValue(field);
        }
        cells.push_back(cell);
    }
    if (!columns.table_key.empty()) {
        // A router without a table gets an empty cell, while one whose table has no rows gets "0".
        cells.push_back(report.table ? std::to_string(report.table->rows.size()) : std::string());
    }
    return cells;
}

}  // namespace

std::string OutcomeName(const RouterOutcome& outcome) {
    return Ok(outcome) ? "ok" : std::string(FailureKindName(outcome.failure->kind));
}

std::string FleetJsonLine(const std::string& command, const FleetRow& row) {
    JsonWriter json;
    json.BeginObject();
    json.Key("address");
    json.String(row.address);
    json.Key("command");
    json.String(command);
    json.Key("ok");
    json.Bool(Ok(row.outcome));
    json.Key("outcome");
    json.String(OutcomeName(row.outcome));
    AddJsonMembers(json, row.outcome.result.report);
    // Optional members are left out rather than written empty: "message" needs a non-empty `done`,
    // and "error" needs a failure.
    if (!row.outcome.result.report.done.empty()) {
        json.Key("message");
        json.String(row.outcome.result.report.done);
    }
    if (row.outcome.failure) {
        json.Key("error");
        json.BeginObject();
        json.Key("kind");
        json.String(FailureKindName(row.outcome.failure->kind));
        json.Key("message");
        json.String(row.outcome.failure->message);
        json.EndObject();
    }
    json.Key("seconds");
    json.Number(row.outcome.seconds);
    json.EndObject();
    return json.text() + '\n';
}

std::string FleetJsonSummary(const std::string& command, const std::vector<FleetRow>& rows,
                             double seconds) {
    std::map<std::string, size_t> outcomes;
    size_t ok = 0;
    for (const auto& row : rows) {
        // Successes are tallied here too, under "ok". Two ok routers and one timed out give 2 for
        // "ok" and 1 for the timeout in "outcomes", beside "ok" 2 and "failed" 1.
        ++outcomes[OutcomeName(row.outcome)];
        if (Ok(row.outcome)) ++ok;
    }
    JsonWriter json;
    json.BeginObject();
    json.Key("summary");
    json.BeginObject();
    json.Key("command");
    json.String(command);
    json.Key("routers");
    json.Number(static_cast<long long>(rows.size()));
    json.Key("ok");
    json.Number(static_cast<long long>(ok));
    json.Key("failed");
    json.Number(static_cast<long long>(rows.size() - ok));
    json.Key("outcomes");
    json.BeginObject();
    for (const auto& [name, count] : outcomes) {
        json.Key(name);
        json.Number(static_cast<long long>(count));
    }
    json.EndObject();
    json.Key("seconds");
    json.Number(seconds);
    json.EndObject();
    json.EndObject();
    return json.text() + '\n';
}

std::string FleetTable(const std::vector<FleetRow>& rows) {
    const Columns columns = CollectColumns(rows);
    bool any_failed = false;
    // Must be known before the headings are built: the Detail column appears only when some router
    // failed, and then each row needs a cell for it.
    for (const auto& row : rows) any_failed = any_failed || !Ok(row.outcome);
    std::vector<std::string> headings = {"Address", "Result"};
    headings.insert(headings.end(), columns.labels.begin(), columns.labels.end());
    if (!columns.table_key.empty()) headings.push_back(columns.table_label);
    if (any_failed) headings.push_back("Detail");
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
        std::vector<std::string> line = {row.address, OutcomeName(row.outcome)};
        const auto values = ValueCells(columns, row.outcome, false);
        line.insert(line.end(), values.begin(), values.end());
        if (any_failed) line.push_back(FailureMessage(row.outcome));
        cells.push_back(std::move(line));
    }
    return AlignedTable(headings, cells);
}

std::string FleetCsv(const std::vector<FleetRow>& rows) {
    const Columns columns = CollectColumns(rows);
    std::vector<std::string> header = {"address", "outcome"};
    // Heads the columns with the keys where FleetTable uses the labels, and asks ValueCells for
    // plain values.
    header.insert(header.end(), columns.keys.begin(), columns.keys.end());
    if (!columns.table_key.empty()) header.push_back(columns.table_key);
    header.push_back("message");
    std::string out = CsvRecord(header);
    for (const auto& row : rows) {
        std::vector<std::string> line = {row.address, OutcomeName(row.outcome)};
        const auto values = ValueCells(columns, row.outcome, true);
        line.insert(line.end(), values.begin(), values.end());
        // Written for successes too, as an empty field, because the "message" heading is there
        // even when no router failed.
        line.push_back(FailureMessage(row.outcome));
        out += CsvRecord(line);
    }
    return out;
}

std::string FleetSummaryText(const std::vector<FleetRow>& rows, double seconds) {
    std::map<std::string, size_t> failures;
    size_t ok = 0;
    for (const auto& row : rows) {
        if (Ok(row.outcome)) {
            ++ok;
        } else {
            // Only failures are tallied, so an empty map means that the bracketed breakdown is
            // left out.
            ++failures[OutcomeName(row.outcome)];
        }
    }
    char time[32];
    // One decimal is kept, so 1.44 becomes "1.4 s"; snprintf cuts off whatever would not fit the
    // buffer.
    std::snprintf(time, sizeof time, "%.1f s", seconds);
    std::string out = std::to_string(rows.size()) +
                      (rows.size() == 1 ? " router: " : " routers: ") + std::to_string(ok) +
                      " ok, " + std::to_string(rows.size() - ok) + " failed";
    if (!failures.empty()) {
        out += " (";
        bool first = true;
        // The map yields the names in sorted order, not by count or by row, so equal results read
        // the same whichever router failed first.
        for (const auto& [name, count] : failures) {
            out += (first ? "" : ", ") + std::to_string(count) + " " + name;
            first = false;
        }
        out += ")";
    }
    out += std::string(" in ") + time + "\n";

    // The audit's answer: which versions the fleet runs.
    for (const char* key : {"firmware", "hardware"}) {
        std::map<std::string, size_t> versions;
        std::string label;
        for (const auto& row : rows) {
            // Failed routers are not skipped: a version that their report holds still counts.
            for (const auto& field : row.outcome.result.report.fields) {
                if (field.key != key) continue;
                label = field.label;
                ++versions[ShownValue(field)];
            }
        }
        // No report held this field, so there is no label to print and the line is dropped.
        if (versions.empty()) continue;
        out += label + ": " + std::to_string(versions.size()) +
               (versions.size() == 1 ? " version" : " versions");
        // Up to five versions are listed with their router counts: A, B, A reads "2 versions: A
        // (2), B (1)". From six on, only the number of versions is given.
        if (versions.size() <= 5) {
            bool first = true;
            for (const auto& [version, count] : versions) {
                out += (first ? ": " : ", ") + version + " (" + std::to_string(count) + ")";
                first = false;
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace wr745nctl
