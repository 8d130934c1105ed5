#include "command_line.h"

#include <arpa/inet.h>

#include <charconv>
#include <fstream>
#include <vector>

namespace wr745n::emulator {

const char* const kUsage =
    "usage: wr745n-emulator [--listen ADDRESS] [--port N] [--user NAME] [--password-file FILE]\n"
    "                       [--routers N] [--latency-ms N] [--failure-rate R]\n"
    "                       [--reboot-downtime-ms N] [--reboot-slow]\n"
    "\n"
    "Serves emulated TL-WR745N routers over HTTP until SIGINT or SIGTERM.\n"
    "  --listen ADDRESS        IPv4 address of the (first) router, default 127.0.0.1,\n"
    "                          or 127.0.1.1 with --routers\n"
    "  --port N                port of every router, default 80\n"
    "  --user NAME             administrator name, default admin\n"
    "  --password-file FILE    file whose first line is the administrator password\n"
    "                          (default password: admin)\n"
    "  --routers N             serve N routers on consecutive addresses, each with its\n"
    "                          own state and firmware version\n"
    "  --latency-ms N          delay every answer by N milliseconds\n"
    "  --failure-rate R        answer this share (0..1) of requests with status 500\n"
    "  --reboot-downtime-ms N  refuse connections for N ms after a reboot\n"
    "  --reboot-slow           during that time answer slowly instead of refusing\n"
    "Prints \"wr745n-emulator: listening on ...\" once ready.\n";

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool ReadPassword(const std::string& path, std::string& password, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read password file " + path;
        return false;
    }
    std::getline(file, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return true;
}

std::string FirmwareOf(size_t index) {
    return "3.13.2 Build 130415 Rel." + std::to_string(51342 + index) + "n";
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

}  // namespace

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

std::optional<ProgramOptions> ParseCommandLine(const std::vector<std::string>& args,
                                               std::string* error) {
    ProgramOptions program;
    auto& options = program.emulator;
    options.max_recorded_requests = 10000;
    std::string listen;
    size_t routers = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            program.show_help = true;
            return program;
        }
        if (name == "--reboot-slow") {
            options.reboot_slow = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            *error =
                name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        long long number = 0;
        bool ok = true;
        if (name == "--listen") {
            listen = value;
        } else if (name == "--port") {
            ok = ParseNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
        } else if (name == "--user") {
            options.user = value;
        } else if (name == "--password-file") {
            if (!ReadPassword(value, options.password, error)) return std::nullopt;
        } else if (name == "--routers") {
            ok = ParseNumber(value, routers) && routers >= 1 && routers <= 65000;
        } else if (name == "--latency-ms") {
            ok = ParseNumber(value, number) && number >= 0;
            options.latency = std::chrono::milliseconds(number);
        } else if (name == "--reboot-downtime-ms") {
            ok = ParseNumber(value, number) && number >= 0;
            options.reboot_downtime = std::chrono::milliseconds(number);
        } else if (name == "--failure-rate") {
            char* end = nullptr;
            options.failure_rate = std::strtod(value.c_str(), &end);
            ok = end == value.c_str() + value.size() && options.failure_rate >= 0.0 &&
                 options.failure_rate <= 1.0;
        } else {
            *error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            *error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }

    std::string address = !listen.empty() ? listen : routers > 0 ? "127.0.1.1" : "127.0.0.1";
    if (NextRouterAddress(address).empty()) {
        *error = "not an IPv4 address: " + address;
        return std::nullopt;
    }
    options.routers.clear();
    for (size_t index = 0; index < std::max<size_t>(routers, 1); ++index) {
        RouterOptions router;
        router.address = address;
        if (routers > 0) router.state.firmware = FirmwareOf(index);
        router.state.clients = DemoClients();
        router.state.log = {"SYSTEM NOTICE System started", "DHCP INFO DHCPS: 3 leases"};
        options.routers.push_back(std::move(router));
        address = NextRouterAddress(address);
    }
    return program;
}

}  // namespace wr745n::emulator
