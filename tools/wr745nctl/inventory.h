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

// Throws UsageError naming the file and line for anything it cannot use.
std::vector<InventoryEntry> ReadInventory(const std::string& path);

// Where an entry stands, for messages: "routers.csv line 3".
std::string InventoryLine(const std::string& path, int line);

}  // namespace wr745nctl
