// What the test process holds right now: open descriptors and resident
// memory, read from /proc; and the memory of another process. The emulator runs in the same process
// and closes its side of a connection a moment after the client, so descriptors are counted once it
// is idle (Emulator::WaitUntilIdle, kSettleBound).
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace wr745n::testing {

inline int OpenDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    return count - 1;  // the directory stream's own descriptor
}

// Far more than the emulator needs to close its side of a connection.
inline constexpr std::chrono::seconds kSettleBound{10};

inline long ResidentBytes() {
    long pages_total = 0, pages_resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    const int read = std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident);
    std::fclose(statm);
    return read == 2 ? pages_resident * sysconf(_SC_PAGESIZE) : -1;
}

// A field of /proc/PID/status in bytes ("VmRSS", "VmHWM"); -1 without it.
inline double StatusBytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}

}  // namespace wr745n::testing
