// Every export as one call of a table, for code that runs all of them under
// the same conditions: the fault matrix, the concurrency, resource and
// security tests and the call-overhead benchmark. Each case says what the
// call may write, which requests it makes when none of the router's pages
// can be read, and the fewest exchanges it needs when they all can.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "plugin.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::testing {

// Out-parameters of every export. Preset to values that no call writes, so
// that a parameter left alone can be told from one written; the boolean is
// preset to a byte that no write of a bool leaves behind and is only ever
// read back as a byte, never as a bool. Blank: what a host starts with,
// which costs no allocation.
struct Outputs {
    enum class Preset { Untouched, Blank };
    explicit Outputs(Preset preset = Preset::Untouched);
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    unsigned char FlagByte() const;
    // Every field as one text, for comparing two sets of outputs.
    std::string Describe() const;

    std::string text1;
    std::string text2;
    int number = 0;
    bool flag;
    std::vector<HostInfo> hosts;
};

inline constexpr unsigned char kUntouchedFlagByte = 0x5A;

enum class Role {
    Query,         // reads a page and writes out-parameters
    Detection,     // IsDevice: always 0, the answer in its boolean
    Command,       // one fixed command request
    FixedForm,     // sends a form of caller's and fixed values, reads nothing first
    ReadBackForm,  // resends values it reads first, so sends nothing when they cannot be read
};

// What the change operations are given.
struct CallValues {
    bool wifi_on = false;
    std::string ssid;
    int channel = 0;
    int encryption_mode = 0;
    std::string encryption_key;  // sent with the mode
    std::string passphrase;      // sent on its own
    std::string pppoe_account;
    std::string pppoe_password;
};

// Values that the emulated router does not hold by default, so that every
// change shows.
const CallValues& NewValues();
// What `state` holds: a change given these sends the router its own values.
CallValues ValuesHeldBy(const emulator::RouterState& state);

struct ExportCase {
    using Call = std::function<int(Plugin&, const std::string& address, const std::string& user,
                                   const std::string& password, const CallValues&, Outputs&)>;

    const char* name;
    Role role;
    Call call_with;
    // The request targets, in order, when every page fetch fails. An entry
    // ending in '?' stands for any request to that path with a query string.
    std::vector<std::string> requests_when_pages_fail;
    // When every page reads: the fewest requests and TCP connections the
    // module's rules allow, one connection per export run (its own and each
    // export it calls).
    size_t fewest_requests;
    size_t fewest_connections;
    bool reboots;  // a call that succeeds ends with the reboot command
    // A connection-type change: the router's type afterwards, numbered as
    // RouterState::wan_type; -1 for every other case.
    int wan_type_after = -1;

    // With NewValues().
    int call(Plugin& plugin, const std::string& address, const std::string& user,
             const std::string& password, Outputs& outputs) const;
};

inline void PrintTo(const ExportCase& entry, std::ostream* out) { *out << entry.name; }

// All 26 exports; the change operation that picks one of several forms
// appears once per form.
const std::vector<ExportCase>& AllExports();
const ExportCase& ExportNamed(const std::string& name);

// True when a call of `entry` given ValuesHeldBy(state) leaves a router that
// started out in `state`, and so resets to it, as it found it. One case per
// export qualifies.
bool LeavesAsFound(const ExportCase& entry, const emulator::RouterState& state);

// True when `targets` are the requests `expected` describes (see above).
bool RequestsMatch(const std::vector<std::string>& expected,
                   const std::vector<std::string>& targets);

}  // namespace wr745n::testing
