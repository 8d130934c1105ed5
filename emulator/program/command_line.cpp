#include "command_line.h"

#include <arpa/inet.h>
#include <getopt.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "password_file.h"
#include "state_file.h"

namespace wr745n::emulator {

const char* const kUsage =
    "usage: wr745n-emulator [--listen ADDRESS] [--port N] [--user NAME] [--password-file FILE]\n"
    "                       [--routers N] [--latency-ms N] [--failure-rate R]\n"
    "                       [--reboot-downtime-ms N] [--reboot-slow] [--state FILE]...\n"
    "                       [--fault PATH=KIND[:ARG]]... [--log-requests]\n"
    "       wr745n-emulator --list-pages\n"
    "       wr745n-emulator [--routers N] [--state FILE]... --dump-state\n"
    "\n"
    "Serves emulated TL-WR745N routers over HTTP until SIGINT or SIGTERM.\n"
    "  --listen ADDRESS        IPv4 address of the (first) router, default 127.0.0.1,\n"
    "                          or 127.0.1.1 with --routers\n"
    "  --port N                port of every router, default 80; 0 lets the system\n"
    "                          choose one, which the ready line shows\n"
    "  --user NAME             administrator name, default admin\n"
    "  --password-file FILE    file whose first line is the administrator password\n"
    "                          (default password: admin)\n"
    "  --routers N             serve N routers on consecutive addresses, each with its\n"
    "                          own state and firmware version\n"
    "  --latency-ms N          delay every answer by N milliseconds\n"
    "  --failure-rate R        answer this share (0..1) of requests with status 500\n"
    "  --reboot-downtime-ms N  refuse connections for N ms after a reboot\n"
    "  --reboot-slow           during that time answer slowly instead of refusing\n"
    "  --state FILE            starting state from a JSON file as --dump-state prints\n"
    "                          it; keys left out keep their defaults, a later file\n"
    "                          changes what an earlier one set; with --routers every\n"
    "                          router starts with this one state\n"
    "  --fault PATH=KIND[:ARG] misbehave on PATH (* for every path) of every router;\n"
    "                          KIND is status[:CODE] (default 500), close, reset,\n"
    "                          stall[:MS] (default 35000), stall-mid-body[:MS],\n"
    "                          slow-status-line[:MS] (a byte of it each MS),\n"
    "                          no-final-newline, chunked, empty, non-http or\n"
    "                          huge[:BYTES] (default 64 MiB)\n"
    "  --log-requests          print every request line received, one a line\n"
    "  --list-pages            print the pages and forms served, then exit\n"
    "  --dump-state            print the (first) router's starting state as JSON,\n"
    "                          then exit\n"
    "Prints \"wr745n-emulator: listening on ...\" once ready.\n";

std::string NextRouterAddress(const std::string& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return {};
    uint32_t host = ntohl(parsed.s_addr) + 1;
    if ((host & 0xFF) == 0xFF) host += 2;
    if ((host & 0xFF) == 0) host += 1;
    parsed.s_addr = htonl(host);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &parsed, text, sizeof text);
    return text;
}

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Codes of the options that have no one-letter form.
enum OptionCode : int {
    kListen = 256,
    kPort,
    kUser,
    kPasswordFile,
    kRouters,
    kLatencyMs,
    kFailureRate,
    kRebootDowntimeMs,
    kRebootSlow,
    kState,
    kFault,
    kLogRequests,
    kListPages,
    kDumpState,
};

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"listen", required_argument, nullptr, kListen},
    {"port", required_argument, nullptr, kPort},
    {"user", required_argument, nullptr, kUser},
    {"password-file", required_argument, nullptr, kPasswordFile},
    {"routers", required_argument, nullptr, kRouters},
    {"latency-ms", required_argument, nullptr, kLatencyMs},
    {"failure-rate", required_argument, nullptr, kFailureRate},
    {"reboot-downtime-ms", required_argument, nullptr, kRebootDowntimeMs},
    {"reboot-slow", no_argument, nullptr, kRebootSlow},
    {"state", required_argument, nullptr, kState},
    {"fault", required_argument, nullptr, kFault},
    {"log-requests", no_argument, nullptr, kLogRequests},
    {"list-pages", no_argument, nullptr, kListPages},
    {"dump-state", no_argument, nullptr, kDumpState},
    {nullptr, 0, nullptr, 0},
};

// "--name" of a code in kOptions; empty for any other.
std::string OptionName(int code) {
    for (const option& known : kOptions) {
        if (known.name != nullptr && known.val == code) return std::string("--") + known.name;
    }
    return {};
}

// What getopt_long refused, as the user wrote it: "-x", or "--name"
// without any "=value".
std::string RefusedOption(const std::vector<char*>& argv) {
    if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
    const std::string word = argv[static_cast<size_t>(optind) - 1];
    return word.substr(0, word.find('='));
}

// A small household, so that a demo's host list and log have something to
// show: a wireless laptop and phone, a wired desktop.
std::vector<AttachedClient> DemoClients() {
    return {
        {"laptop", "00-1A-2B-3C-4D-01", "192.168.1.100", "01:58:12", true},
        {"desktop", "00-1A-2B-3C-4D-02", "192.168.1.101", "01:12:40", false},
        {"phone", "00-1A-2B-3C-4D-03", "192.168.1.102", "00:45:03", true},
    };
}

// What a router starts with when no --state says otherwise.
RouterState DemoState() {
    RouterState state;
    state.clients = DemoClients();
    state.log = {"SYSTEM NOTICE System started", "DHCP INFO DHCPS: 3 leases"};
    return state;
}

// What the options chose, before the routers are placed.
struct Choices {
    ProgramOptions program;
    std::string listen;
    size_t routers = 0;                // 0: one router, --routers not given
    std::optional<RouterState> state;  // from --state, for every router
};

// False with *error set when the value is refused.
bool ApplyOption(int code, const std::string& value, Choices& choices, std::string* error) {
    EmulatorOptions& options = choices.program.emulator;
    long long number = 0;
    bool ok = true;
    switch (code) {
        case kListen:
            choices.listen = value;
            break;
        case kPort:
            ok = ParseNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
            break;
        case kUser:
            options.user = value;
            break;
        case kPasswordFile:
            return ReadPasswordFile(value, &options.password, error);
        case kRouters:
            ok = ParseNumber(value, choices.routers) && choices.routers >= 1 &&
                 choices.routers <= 65000;
            break;
        case kLatencyMs:
            ok = ParseNumber(value, number) && number >= 0;
            options.latency = std::chrono::milliseconds(number);
            break;
        case kRebootDowntimeMs:
            ok = ParseNumber(value, number) && number >= 0;
            options.reboot_downtime = std::chrono::milliseconds(number);
            break;
        case kFailureRate: {
            char* end = nullptr;
            options.failure_rate = std::strtod(value.c_str(), &end);
            ok = end == value.c_str() + value.size() && options.failure_rate >= 0.0 &&
                 options.failure_rate <= 1.0;
            break;
        }
        case kRebootSlow:
            options.reboot_slow = true;
            break;
        case kState:
            if (!choices.state) choices.state = DemoState();
            return ReadStateFile(value, &*choices.state, error);
        case kFault: {
            auto fault = ParseFaultOption(value, error);
            if (fault) choices.program.faults.push_back(std::move(*fault));
            return fault.has_value();
        }
        case kLogRequests:
            choices.program.log_requests = true;
            break;
        case kListPages:
            choices.program.list_pages = true;
            break;
        case kDumpState:
            choices.program.dump_state = true;
            break;
        default:
            break;
    }
    if (!ok) *error = "bad value for " + OptionName(code) + ": " + value;
    return ok;
}

// Runs getopt_long over `args`; stops early at --help.
bool ReadOptions(const std::vector<std::string>& args, Choices& choices, std::string* error) {
    // getopt_long wants writable words behind argv[0]; "+" stops at the first
    // word that is no option, ":" reports a missing value apart, and its own
    // messages stay off so that every mistake is told one way.
    std::vector<std::string> words = {"wr745n-emulator"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    opterr = 0;
    optind = 0;  // start afresh, also after an earlier parse
    for (;;) {
        // The word the next option comes from: getopt_long would take the
        // start of a name ("--rout") for the whole, but only full names are
        // options, as in wr745nctl.
        const char* next = argv[static_cast<size_t>(std::max(optind, 1))];
        const std::string word = next != nullptr ? next : "";
        const int code =
            getopt_long(static_cast<int>(words.size()), argv.data(), "+:h", kOptions, nullptr);
        if (code == -1) break;
        const std::string typed = word.substr(0, word.find('='));
        if (typed.starts_with("--") && !OptionName(code).empty() && typed != OptionName(code)) {
            *error = "unknown option " + typed;
            return false;
        }
        if (code == ':') {
            *error = OptionName(optopt) + " needs a value";
            return false;
        }
        if (code == '?') {
            const std::string known = OptionName(optopt);
            *error = !known.empty() ? known + " takes no value"
                                    : "unknown option " + RefusedOption(argv);
            return false;
        }
        if (code == 'h') {
            choices.program.show_help = true;
            return true;
        }
        if (!ApplyOption(code, optarg != nullptr ? optarg : "", choices, error)) return false;
    }
    if (static_cast<size_t>(optind) < words.size()) {
        *error = "unknown argument " + std::string(argv[static_cast<size_t>(optind)]);
        return false;
    }
    return true;
}

// The first number of a dotted address: consecutive routers stay within it,
// so that for loopback the last address is 127.255.255.254.
std::string FirstNumberOf(const std::string& address) {
    return address.substr(0, address.find('.'));
}

std::string FirmwareOf(size_t index) {
    return "3.13.2 Build 130415 Rel." + std::to_string(51342 + index) + "n";
}

// Gives each router its address, from --listen or the default onward, and
// its state.
bool PlaceRouters(const Choices& choices, EmulatorOptions& options, std::string* error) {
    const size_t routers = choices.routers;
    const std::string first = !choices.listen.empty() ? choices.listen
                              : routers > 0           ? "127.0.1.1"
                                                      : "127.0.0.1";
    if (NextRouterAddress(first).empty()) {
        *error = "not an IPv4 address: " + first;
        return false;
    }
    std::string address = first;
    options.routers.clear();
    const std::string number = FirstNumberOf(first);
    const std::string last = number + ".255.255.254";
    for (size_t index = 0; index < std::max<size_t>(routers, 1); ++index) {
        // x.255.255.255 is within the first number too, but past its last.
        if (FirstNumberOf(address) != number || address == number + ".255.255.255") {
            *error = routers > 0 ? "--routers " + std::to_string(routers) + " from " + first +
                                       " would run past " + last
                                 : "--listen " + first + " lies past " + last;
            return false;
        }
        RouterOptions router;
        router.address = address;
        if (choices.state) {
            router.state = *choices.state;
        } else {
            router.state = DemoState();
            if (routers > 0) router.state.firmware = FirmwareOf(index);
        }
        options.routers.push_back(std::move(router));
        address = NextRouterAddress(address);
    }
    return true;
}

}  // namespace

std::optional<ProgramOptions> ParseCommandLine(const std::vector<std::string>& args,
                                               std::string* error) {
    Choices choices;
    choices.program.emulator.max_recorded_requests = 10000;
    if (!ReadOptions(args, choices, error)) return std::nullopt;
    if (choices.program.show_help) return choices.program;
    if (choices.program.list_pages && choices.program.dump_state) {
        *error = "--list-pages and --dump-state print one thing each; give one of them";
        return std::nullopt;
    }
    if (!PlaceRouters(choices, choices.program.emulator, error)) return std::nullopt;
    return choices.program;
}

}  // namespace wr745n::emulator
