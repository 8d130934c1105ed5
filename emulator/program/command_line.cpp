#include "command_line.h"

#include <CLI/CLI.hpp>
#include <arpa/inet.h>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "host/number_text.h"
#include "password_file.h"
#include "state_file.h"

namespace wr745n::emulator {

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

constexpr const char* kProgram = "wr745n-emulator";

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

// A mistake in the options, told in the program's own words.
struct UsageMistake {
    std::string message;
};

// Ends the parse at --help or --version, as soon as either is read.
struct StopReading {};

// Applies one option's value to the choices; false when it is refused, with
// *error set or left empty for "bad value for NAME: VALUE".
using ApplyValue = std::function<bool(const std::string&, Choices&, std::string*)>;

struct ValueOption {
    const char* name;
    const char* value_name;
    const char* help;
    ApplyValue apply;
};

ApplyValue NumberInto(int EmulatorOptions::*member, int low, int high) {
    return [=](const std::string& text, Choices& choices, std::string*) {
        const std::optional<long long> number = host::WholeNumber(text, low, high);
        if (number) choices.program.emulator.*member = static_cast<int>(*number);
        return number.has_value();
    };
}

ApplyValue MillisecondsInto(std::chrono::milliseconds EmulatorOptions::*member) {
    return [=](const std::string& text, Choices& choices, std::string*) {
        const std::optional<long long> number =
            host::WholeNumber(text, 0, std::numeric_limits<long long>::max());
        if (number) choices.program.emulator.*member = std::chrono::milliseconds(*number);
        return number.has_value();
    };
}

const char* const kRoutersGroup = "Routers";
const char* const kBehaviourGroup = "Behaviour";
const char* const kInsteadGroup = "Instead of serving";

std::vector<ValueOption> AddressOptions() {
    return {
        {"--listen", "ADDRESS",
         "IPv4 address of the (first) router, default 127.0.0.1,\nor 127.0.1.1 with --routers",
         [](const std::string& text, Choices& choices, std::string*) {
             choices.listen = text;
             return true;
         }},
        {"--port", "N",
         "port of every router, default 80; 0 lets the system\nchoose one, which the ready line "
         "shows",
         NumberInto(&EmulatorOptions::port, 0, 65535)},
        {"--user", "NAME", "administrator name, default admin",
         [](const std::string& text, Choices& choices, std::string*) {
             choices.program.emulator.user = text;
             return true;
         }},
        {"--password-file", "FILE",
         "file whose first line is the administrator password\n(default password: admin)",
         [](const std::string& text, Choices& choices, std::string* error) {
             return ReadPasswordFile(text, &choices.program.emulator.password, error);
         }},
        {"--routers", "N",
         "serve N routers on consecutive addresses, each with its\nown state and firmware version",
         [](const std::string& text, Choices& choices, std::string*) {
             const std::optional<long long> routers = host::WholeNumber(text, 1, 65000);
             if (routers) choices.routers = static_cast<size_t>(*routers);
             return routers.has_value();
         }},
        {"--state", "FILE",
         "starting state from a JSON file as --dump-state prints\nit; keys left out keep their "
         "defaults, a later file\nchanges what an earlier one set; with --routers every\nrouter "
         "starts with this one state",
         [](const std::string& text, Choices& choices, std::string* error) {
             if (!choices.state) choices.state = DemoState();
             return ReadStateFile(text, &*choices.state, error);
         }},
    };
}

std::vector<ValueOption> BehaviourOptions() {
    return {
        {"--latency-ms", "N", "delay every answer by N milliseconds",
         MillisecondsInto(&EmulatorOptions::latency)},
        {"--failure-rate", "R", "answer this share (0..1) of requests with status 500",
         [](const std::string& text, Choices& choices, std::string*) {
             const std::optional<double> rate = host::DecimalNumber(text, 0, 1);
             if (rate) choices.program.emulator.failure_rate = *rate;
             return rate.has_value();
         }},
        {"--reboot-downtime-ms", "N", "refuse connections for N ms after a reboot",
         MillisecondsInto(&EmulatorOptions::reboot_downtime)},
        {"--fault", "PATH=KIND[:ARG]",
         "misbehave on PATH (* for every path) of every router;\nKIND is status[:CODE] (default "
         "500), close, reset,\nstall[:MS] (default 35000), stall-mid-body[:MS],\n"
         "slow-status-line[:MS] (a byte of it each MS),\nno-final-newline, chunked, empty, "
         "non-http or\nhuge[:BYTES] (default 64 MiB); repeatable",
         [](const std::string& text, Choices& choices, std::string* error) {
             auto fault = ParseFaultOption(text, error);
             if (fault) choices.program.faults.push_back(std::move(*fault));
             return fault.has_value();
         }},
    };
}

void AddValueOption(CLI::App& app, Choices& choices, const ValueOption& option, const char* group) {
    const std::string name = option.name;
    const ApplyValue apply = option.apply;
    app.add_option_function<std::string>(
           name,
           [&choices, name, apply](const std::string& text) {
               std::string error;
               if (!apply(text, choices, &error)) {
                   throw UsageMistake{!error.empty() ? error
                                                     : "bad value for " + name + ": " + text};
               }
           },
           option.help)
        ->type_name(option.value_name)
        ->group(group)
        ->trigger_on_parse();
}

CLI::Option* AddFlag(CLI::App& app, const std::string& name, const char* help, const char* group,
                     std::function<void()> set) {
    return app.add_flag_callback(name, std::move(set), help)
        ->group(group)
        ->disable_flag_override()
        ->trigger_on_parse();
}

// CLI11's help with a usage line for each way of running the program, an
// option's value named beside it and nothing else, and one blank line
// between groups.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override {
        return std::string("Usage: ") + kProgram + " [OPTIONS]\n       " + kProgram +
               " --list-pages\n       " + kProgram +
               " [--routers N] [--state FILE]... --dump-state\n\n";
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        const std::string value = option->get_type_name();
        return value.empty() ? "" : " " + value;
    }
    std::string make_group(std::string group, bool positional,
                           std::vector<const CLI::Option*> options) const override {
        std::string text = group + ":\n";
        for (const CLI::Option* option : options) text += make_option(option, positional);
        return text;
    }
};

// Every option, each applied to `choices` as it is read, so that they act in
// the order given: a later --state changes what an earlier one set, every
// --fault is added in turn, and the last of any other option wins.
void DefineOptions(CLI::App& app, Choices& choices) {
    app.set_help_flag();
    app.allow_extras();
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(28);
    app.footer(std::string("Prints \"") + kProgram +
               ": listening on ...\" once ready. Port 80 needs root\nor a network namespace of "
               "one's own: use wr745n-sandbox or --port 0.");
    for (const ValueOption& option : AddressOptions())
        AddValueOption(app, choices, option, kRoutersGroup);
    for (const ValueOption& option : BehaviourOptions())
        AddValueOption(app, choices, option, kBehaviourGroup);
    AddFlag(app, "--reboot-slow", "during the reboot downtime answer slowly instead of\nrefusing",
            kBehaviourGroup, [&choices] { choices.program.emulator.reboot_slow = true; });
    AddFlag(app, "--log-requests", "print every request line received, one a line", kBehaviourGroup,
            [&choices] { choices.program.log_requests = true; });
    CLI::Option* list_pages =
        AddFlag(app, "--list-pages", "print the pages and forms served, then exit", kInsteadGroup,
                [&choices] { choices.program.list_pages = true; });
    AddFlag(app, "--dump-state", "print the (first) router's starting state as JSON,\nthen exit",
            kInsteadGroup, [&choices] { choices.program.dump_state = true; })
        ->excludes(list_pages);
    AddFlag(app, "-h,--help", "print this help, then exit", kInsteadGroup, [&choices] {
        choices.program.show_help = true;
        throw StopReading{};
    });
    AddFlag(app, "--version", "print the version, then exit", kInsteadGroup, [&choices] {
        choices.program.show_version = true;
        throw StopReading{};
    });
}

// What a word that no option took stands for: "unknown option --name" (any
// "=value" left off), "unknown option -x", or "unknown argument WORD"; empty
// when the only such word is "--", which ends the options.
std::string UnknownWord(const std::vector<std::string>& left) {
    size_t index = 0;
    bool after_marker = false;
    if (!left.empty() && left[0] == "--") {
        index = 1;
        after_marker = true;
    }
    if (index >= left.size()) return {};
    const std::string& word = left[index];
    if (!after_marker && word.starts_with("--"))
        return "unknown option " + word.substr(0, word.find('='));
    if (!after_marker && word.size() > 1 && word[0] == '-')
        return "unknown option " + word.substr(0, 2);
    return "unknown argument " + word;
}

// CLI11's word for a mistake it found itself, in the program's words. It
// stops at the option that needs a value it did not get (the last word) and
// at a flag given a value.
std::string MistakeOf(const CLI::ParseError& error, const std::vector<std::string>& args) {
    std::string message = error.what();
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr)
        return "--list-pages and --dump-state print one thing each; give one of them";
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && !args.empty()) {
        const std::string last = args.back().substr(0, args.back().find('='));
        if (message.starts_with(last + ":")) return last + " needs a value";
        const size_t end = message.find(' ');
        return "--" + message.substr(0, end) + " takes no value";
    }
    return message;
}

// Reads `args` into `choices`; false with *error set for bad usage.
bool ReadOptions(const std::vector<std::string>& args, Choices& choices, std::string* error) {
    CLI::App app;
    DefineOptions(app, choices);
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    std::string mistake;
    try {
        app.parse(reversed);
    } catch (const StopReading&) {
    } catch (const UsageMistake& refused) {
        mistake = refused.message;
    } catch (const CLI::ParseError& refused) {
        mistake = MistakeOf(refused, args);
    }
    // Words no option took were read before whatever stopped the parse: the
    // first mistake is told first.
    const std::string unknown = UnknownWord(app.remaining());
    if (!unknown.empty()) mistake = unknown;
    if (!mistake.empty()) {
        choices.program.show_help = choices.program.show_version = false;
        *error = mistake;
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
    if (choices.program.show_help || choices.program.show_version) return choices.program;
    if (!PlaceRouters(choices, choices.program.emulator, error)) return std::nullopt;
    return choices.program;
}

std::string HelpText() {
    CLI::App app("Serves emulated TL-WR745N routers over HTTP until SIGINT or SIGTERM.", kProgram);
    Choices unused;
    DefineOptions(app, unused);
    return app.help();
}

}  // namespace wr745n::emulator
