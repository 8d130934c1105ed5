// The module's dynamic symbol table holds the 26 operations and nothing
// else: a host must find every one of them by name, and no internal symbol
// (curl's, the C++ runtime's, our own) may leak out to clash with the host's.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "zolvex/wr745n.h"

namespace wr745n::testing {
namespace {

// Defined dynamic symbols of the module, by name, with nm's type letter.
std::set<std::string> DefinedDynamicSymbols(std::string* error) {
    const std::string command =
        std::string("nm -D --defined-only '") + WR745N_MODULE_PATH + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *error = "popen failed";
        return {};
    }
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = pclose(pipe);
    if (status != 0) *error = "nm failed: " + output;

    std::set<std::string> symbols;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        symbols.insert(type + " " + name);
    }
    return symbols;
}

TEST(ModuleExports, DynamicSymbolsAreExactlyTheTwentySixFunctions) {
    std::set<std::string> expected;
#define WR745N_EXPECT_EXPORT(name) expected.insert("T " #name);
    ZOLVEX_WR745N_EXPORT_NAMES(WR745N_EXPECT_EXPORT)
#undef WR745N_EXPECT_EXPORT
    ASSERT_EQ(expected.size(), 26u);

    std::string error;
    const std::set<std::string> symbols = DefinedDynamicSymbols(&error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(symbols, expected);
}

}  // namespace
}  // namespace wr745n::testing
