// The backup document: every setting read from one router as one JSON
// document (schema/backup.schema.json), and reading one back for a restore.
// It holds the wireless key and the PPPoE password in clear.
#pragma once

#include <string>

#include "router_settings.h"

namespace wr745nctl {

inline constexpr const char* kBackupNote =
    "This file holds the router's wireless key and PPPoE password in clear: keep it private "
    "(mode 0600).";

// The document, one line with its line end. `taken_at` is UTC, ISO 8601.
std::string BackupJson(const std::string& address, const RouterSettings& settings,
                       const std::string& taken_at);

// The document in `path`, at most kMaxBackupBytes. Throws UsageError naming
// the file and the member that is missing or wrong. Warns on standard error
// when others may read the file.
RouterSettings ReadBackupFile(const std::string& path);

inline constexpr size_t kMaxBackupBytes = size_t{64} * 1024;

// Writes `text` to `path` readable by its owner only, through a temporary
// file beside it that is renamed into place. Returns what went wrong, or
// empty.
std::string WritePrivateFile(const std::string& path, const std::string& text);

// DIR/ADDRESS.json: where a fleet backup puts one router's document.
std::string BackupFileIn(const std::string& directory, const std::string& address);

// Now, as the backup's `taken_at`: "2024-05-01T12:00:00Z".
std::string UtcTimestamp();

}  // namespace wr745nctl
