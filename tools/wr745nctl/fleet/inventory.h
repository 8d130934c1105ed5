// The fleet's inventory: CSV, one router a line, ADDRESS[,USER[,PASSWORD_FILE]].
#pragma once

#include <string>
#include <vector>

namespace wr745n::ctl {

struct InventoryEntry {
    std::string address;
    std::string user;           // empty: the --user default
    std::string password_file;  // empty: the shared password; else resolved against the inventory
    int line = 0;
};

// Read as ReadCsvFile reads (csv_file.h); "-" is standard input. Throws
// UsageError naming the file and line for anything it cannot use.
std::vector<InventoryEntry> ReadInventory(const std::string& path);

// For a command that changes routers: throws UsageError naming both lines
// when two entries name the same address (host names in any case).
void RefuseRepeatedAddresses(const std::string& path, const std::vector<InventoryEntry>& entries);

// A path named in a CSV file, as the tool opens it: relative ones beside
// that file (the current directory for standard input).
std::string BesideCsvFile(const std::string& csv_path, const std::string& named);

}  // namespace wr745n::ctl
