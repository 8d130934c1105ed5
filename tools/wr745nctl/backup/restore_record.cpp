/*
 * Holds the rows of a restore under a mutex while one thread works through them and another may
 * stop it. Plan sets the rows, then each change is bracketed by Begin and Finish with the row's
 * index. Rows are handed out as copies, so they can be printed without the lock.
 */
#include "backup/restore_record.h"

namespace wr745n::ctl {

const char* RowStateName(RowState state) {
    switch (state) {
        case RowState::Unchanged:
            return "unchanged";
        case RowState::WouldApply:
            return "would-apply";
        case RowState::InProgress:
            return "in-progress";
        case RowState::Applied:
            return "applied";
        case RowState::Failed:
            return "failed";
        case RowState::NotAttempted:
            return "not-attempted";
        case RowState::NotRestorable:
            return "not-restorable";
        case RowState::FromTheLine:
            return "from-the-line";
        case RowState::Interrupted:
            return "interrupted";
    }
    // Reached only by a value outside the enumerators.
    return "failed";
}

void RestoreRecord::Plan(std::vector<RestoreRow> rows) {
    const std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
}

// The stop check and the mark share one lock, so Stop finds the row either not begun or in
// progress. The index is not checked and must be that of a planned row.
bool RestoreRecord::Begin(size_t index) {
    const std::lock_guard lock(mutex_);
    if (stopped_) return false;
    rows_[index].state = RowState::InProgress;
    return true;
}

void RestoreRecord::Finish(size_t index, RowState state, std::string detail) {
    const std::lock_guard lock(mutex_);
    // A change that ends after the stop must not replace the Interrupted state that Stop has
    // already reported.
    if (stopped_ && rows_[index].state == RowState::Interrupted) return;
    rows_[index].state = state;
    rows_[index].detail = std::move(detail);
}

std::vector<RestoreRow> RestoreRecord::Stop(const std::string& signal_name) {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    // Rows that are Applied, InProgress and WouldApply come out as Applied, Interrupted and
    // NotAttempted; a finished row keeps its state and detail.
    for (auto& row : rows_) {
        if (row.state == RowState::InProgress) {
            row.state = RowState::Interrupted;
            row.detail = "its change was under way when " + signal_name +
                         " came: whether the router took it is unknown";
        } else if (row.state == RowState::WouldApply) {
            row.state = RowState::NotAttempted;
            row.detail = "not attempted: " + signal_name + " came first";
        }
    }
    return rows_;
}

std::vector<RestoreRow> RestoreRecord::Rows() const {
    const std::lock_guard lock(mutex_);
    return rows_;
}

Table RestoreTable(const std::vector<RestoreRow>& rows) {
    Table table{"settings",
                {"setting", "file", "router", "result", "detail"},
                {"Setting", "In the file", "On the router", "Result", "Detail"},
                {},
                kRestoreTableWidth};
    for (const auto& row : rows) {
        // The cells must stand in the order of the column names above.
        table.rows.push_back({SettingOf(row.setting).key, row.in_file, row.on_router,
                              RowStateName(row.state), row.detail});
    }
    return table;
}

bool RowCountsAsRestored(RowState state) {
    return state == RowState::Unchanged || state == RowState::Applied ||
           state == RowState::FromTheLine;
}

// An empty list counts as restored, while a single WouldApply row, as a dry run leaves it, does
// not.
bool AllRestored(const std::vector<RestoreRow>& rows) {
    for (const auto& row : rows) {
        if (!RowCountsAsRestored(row.state)) return false;
    }
    return true;
}

}  // namespace wr745n::ctl
