// Every export as one call with fixed arguments, for tests that run all of
// them under the same conditions: what the call may write, and which
// requests it makes when none of the router's pages can be read.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plugin.h"

namespace wr745n::testing {

// Out-parameters of every export, preset to values that no call writes, so
// that a parameter left alone can be told from one written. The boolean is
// preset to a byte that no write of a bool leaves behind; it is only ever
// read back as a byte, never as a bool.
struct Outputs {
    Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    unsigned char FlagByte() const;
    // Every field as one text, for comparing two sets of outputs.
    std::string Describe() const;

    std::string text1 = "untouched text 1";
    std::string text2 = "untouched text 2";
    int number = -7777;
    bool flag;
    std::vector<HostInfo> hosts{{"ip0", "mac0", "name0", "kind0"}};
};

inline constexpr unsigned char kUntouchedFlagByte = 0x5A;

enum class Role {
    Query,         // reads a page and writes out-parameters
    Detection,     // IsDevice: always 0, the answer in its boolean
    Command,       // one fixed command request
    FixedForm,     // sends a form of caller's and fixed values, reads nothing first
    ReadBackForm,  // resends values it reads first, so sends nothing when they cannot be read
};

struct ExportCase {
    const char* name;
    Role role;
    std::function<int(Plugin&, const std::string& address, const std::string& user,
                      const std::string& password, Outputs&)>
        call;
    // The request targets, in order, when every page fetch fails. An entry
    // ending in '?' stands for any request to that path with a query string.
    std::vector<std::string> requests_when_pages_fail;
};

inline void PrintTo(const ExportCase& entry, std::ostream* out) { *out << entry.name; }

// All 26 exports; the change operations that pick one of several forms
// appear once per form.
const std::vector<ExportCase>& AllExports();
const ExportCase& ExportNamed(const std::string& name);

// True when `targets` are the requests `expected` describes (see above).
bool RequestsMatch(const std::vector<std::string>& expected,
                   const std::vector<std::string>& targets);

}  // namespace wr745n::testing
