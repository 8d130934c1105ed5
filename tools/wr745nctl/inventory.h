// The fleet's inventory: CSV, one router a line, ADDRESS[,USER[,PASSWORD_FILE]].
#pragma once

#include <string>
#include <vector>

namespace wr745nctl {

struct InventoryEntry {
    std::string address;
    std::string user;           // empty: the --user default
    std::string password_file;  // empty: the shared password; else resolved against the inventory
    int line = 0;
};

// --inventory - reads the inventory from standard input.
inline constexpr const char* kInventoryFromStandardInput = "-";

// Throws UsageError naming the file and line for anything it cannot use,
// never echoing a line that is too long. A UTF-8 byte-order mark at the
// start is skipped; lines may end in LF or CR LF.
std::vector<InventoryEntry> ReadInventory(const std::string& path);

// For a command that changes routers: throws UsageError naming both lines
// when two entries name the same address (host names in any case).
void RefuseRepeatedAddresses(const std::string& path, const std::vector<InventoryEntry>& entries);

// The inventory as messages name it: its path, or "standard input".
std::string InventoryName(const std::string& path);
// Where an entry stands, for messages: "routers.csv line 3".
std::string InventoryLine(const std::string& path, int line);

}  // namespace wr745nctl
