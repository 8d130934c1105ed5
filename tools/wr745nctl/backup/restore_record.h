// The record of a restore as it goes: one row per setting, kept under a
// lock, so that the thread watching for SIGINT and SIGTERM can stop the
// restore before its next change and print what was done up to then.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "backup/settings_table.h"
#include "output/report.h"

namespace wr745n::ctl {

enum class RowState {
    Unchanged,      // the router holds the file's value already
    WouldApply,     // differs and can be written: the plan, or a dry run
    InProgress,     // its change is being sent, or the router is being waited for
    Applied,        // written, and read back as in the file
    Failed,         // written, but refused, not back in time, or read back otherwise
    NotAttempted,   // left alone after a failure or a stop, or not possible now
    NotRestorable,  // differs, but cannot be written back as it was read
    FromTheLine,    // differs, but the line gives it, not the operator: shown, not counted
    Interrupted,    // in progress when the restore was stopped: the outcome is unknown
};

const char* RowStateName(RowState state);

struct RestoreRow {
    Setting setting;
    std::string in_file;    // as people read it, secrets as ***
    std::string on_router;  // likewise, before the restore
    RowState state = RowState::WouldApply;
    std::string detail;
};

class RestoreRecord {
public:
    void Plan(std::vector<RestoreRow> rows);
    // Marks row `index` in progress; false when the restore was stopped.
    bool Begin(size_t index);
    void Finish(size_t index, RowState state, std::string detail);
    // Stops the restore: no further row begins. The rows as they stand,
    // the one in progress as Interrupted and those still planned as
    // NotAttempted.
    std::vector<RestoreRow> Stop(const std::string& signal_name);
    std::vector<RestoreRow> Rows() const;

private:
    mutable std::mutex mutex_;
    std::vector<RestoreRow> rows_;
    bool stopped_ = false;
};

// The terminal columns the table takes at most: the addresses and the
// reasons wrap.
inline constexpr size_t kRestoreTableWidth = 100;

// The rows as a report's table ("settings").
Table RestoreTable(const std::vector<RestoreRow>& rows);
// True for a row as in the backup as far as a restore can make it:
// unchanged, applied, or given by the line.
bool RowCountsAsRestored(RowState state);
// True when every row counts as restored.
bool AllRestored(const std::vector<RestoreRow>& rows);

}  // namespace wr745n::ctl
