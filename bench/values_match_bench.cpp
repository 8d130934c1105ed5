// A fleet change with per-router values is matched to the inventory before
// any router is contacted: the two files read and every router given its
// row. 50,000 routers, each with a row of the values file, through the
// tool's own readers and matching (one hash look-up per router). Beside it,
// the matching row by row (every router scanning the rows for its address,
// as the tool did before), timed on 500 routers spread over the inventory
// and scaled up to 50,000.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "fleet/inventory.h"
#include "fleet/router_values.h"
#include "fleet/values_file.h"
#include "input/csv_file.h"

namespace {

using Clock = std::chrono::steady_clock;
using wr745n::ctl::AddressKey;

constexpr size_t kRouters = 50000;
constexpr size_t kRowByRowSample = 500;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string AddressOf(size_t i) {
    return "10." + std::to_string(1 + i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256);
}

// Every router's row, in another order than the inventory's.
void WriteFiles(const std::string& directory) {
    std::ofstream inventory(directory + "/routers.csv");
    std::ofstream values(directory + "/values.csv");
    values << "address,name,channel\n";
    for (size_t i = 0; i < kRouters; ++i) {
        inventory << AddressOf(i) << ",admin,pw\n";
        const size_t row = kRouters - 1 - i;
        values << AddressOf(row) << ",Lab-" << row << "," << 1 + row % 13 << "\n";
    }
}

}  // namespace

int main() {
    namespace ctl = wr745n::ctl;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/values-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string directory = pattern;
    WriteFiles(directory);
    const std::vector<std::string> words = {"wifi", "name"};
    ctl::Invocation command;
    command.command = ctl::FindCommand(words);

    double best = 1e9;
    size_t changes = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        const auto entries = ctl::ReadInventory(directory + "/routers.csv");
        ctl::RefuseRepeatedAddresses(directory + "/routers.csv", entries);
        const auto values = ctl::ReadValuesFile(directory + "/values.csv");
        changes =
            ctl::ChangesFromValues(values, command, entries, directory + "/routers.csv").size();
        best = std::min(best, SecondsSince(start));
    }

    // The rows searched one by one for each router's address.
    const auto entries = ctl::ReadInventory(directory + "/routers.csv");
    const auto values = ctl::ReadValuesFile(directory + "/values.csv");
    size_t found = 0;
    const auto start = Clock::now();
    for (size_t i = 0; i < kRouters; i += kRouters / kRowByRowSample) {
        const std::string key = AddressKey(entries[i].address);
        for (const auto& row : values.rows) {
            if (AddressKey(row.address) == key) {
                ++found;
                break;
            }
        }
    }
    const double sample = SecondsSince(start);
    std::filesystem::remove_all(directory);

    std::printf(
        "values_match %zu routers: %.1f ms, read and matched, best of 3 (target < 500 ms)\n",
        changes, best * 1e3);
    std::printf("row-by-row search, %zu routers: %.1f ms, so about %.1f s for %zu (%zu found)\n",
                kRowByRowSample, sample * 1e3, sample * kRouters / kRowByRowSample, kRouters,
                found);
    return changes == kRouters && found == kRowByRowSample ? 0 : 1;
}
