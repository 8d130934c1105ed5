// The backup document: every setting read from one router as one JSON
// document (schema/backup.schema.json), and reading one back for a restore.
// It holds the wireless key and the PPPoE password in clear.
#pragma once

#include <cstddef>
#include <string>

#include "backup/router_settings.h"

namespace wr745n::ctl {

inline constexpr const char* kBackupNote =
    "This file holds the router's wireless key and PPPoE password in clear: keep it private "
    "(mode 0600).";

inline constexpr size_t kMaxBackupBytes = size_t{64} * 1024;
// Deeper nesting is refused, whatever a file holds.
inline constexpr int kMaxJsonDepth = 64;

// The document, one line with its line end. `taken_at` is UTC, ISO 8601.
std::string BackupJson(const std::string& address, const RouterSettings& settings,
                       const std::string& taken_at);

// The document `text` as the file `path` holds it. Throws UsageError naming
// the file and the member that is missing or wrong.
RouterSettings ParseBackup(const std::string& text, const std::string& path);

// The document in `path`, at most kMaxBackupBytes, as ParseBackup reads it,
// once the file has passed the checks of operator_file.h (a regular file
// that only the user or root may change, in a directory likewise). Warns
// on standard error when others may read the file.
RouterSettings ReadBackupFile(const std::string& path);

// DIR/ADDRESS.json: where a fleet backup puts one router's document.
std::string BackupFileIn(const std::string& directory, const std::string& address);

// Now, as the backup's `taken_at`: "2024-05-01T12:00:00Z".
std::string UtcTimestamp();

}  // namespace wr745n::ctl
