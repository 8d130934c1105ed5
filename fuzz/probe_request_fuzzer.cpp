// A /probe request's query string and scrape timeout header as a client
// may send them (split at the first NUL byte), read against a fixed
// configuration. A query is read one way only: it is refused exactly when
// a value holds a raw '=' or ';' or a '%' stands without two hex digits,
// and without '%' or '+' its targets are its target= values as written. A
// request let through names a usable, covered address and a deadline
// within the limits; a refusal quotes nothing but printable ASCII.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/router_address.h"
#include "probe_request.h"
#include "support/fuzz_check.h"

namespace {

using namespace wr745n::exporter;

struct Setup {
    ExporterConfig config;
    CredentialTable credentials;
};

// The configuration's password file, made once in the temporary folder.
const Setup& TheSetup() {
    static const Setup* setup = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string file = std::string(folder != nullptr ? folder : "/tmp") + "/probe-fuzz-XXXXXX";
        const int fd = mkstemp(file.data());
        FUZZ_CHECK(fd >= 0);
        FUZZ_CHECK(write(fd, "pw\n", 3) == 3);
        close(fd);
        const ExporterConfig config = ParseConfig(
            "timeout_seconds: 8\n"
            "modules:\n  basic: {metrics: basic}\n  full: {metrics: full}\n"
            "credentials:\n"
            "  default: {user: d, password_file: " +
                file +
                ", allowed_targets: [10.0.0.0/8]}\n"
                "  ranges:\n    127.0.1.0/24: {user: r, password_file: " +
                file +
                "}\n"
                "  targets:\n    router.example: {user: t, password_file: " +
                file + "}\n",
            "/etc/secret-place/config.yml");
        auto* made =
            new Setup{config, CredentialTable::FromConfig(config, [](const std::string&) {})};
        unlink(file.c_str());
        return made;
    }();
    return *setup;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool BadPercent(std::string_view text) {
    for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        if (at + 2 >= text.size() || !IsHex(text[at + 1]) || !IsHex(text[at + 2])) return true;
    }
    return false;
}

// The raw parameters between '&', each split at its first '='.
std::vector<std::pair<std::string_view, std::string_view>> RawParameters(std::string_view query) {
    std::vector<std::pair<std::string_view, std::string_view>> parameters;
    size_t from = 0;
    while (from <= query.size()) {
        const size_t end = std::min(query.find('&', from), query.size());
        const std::string_view pair = query.substr(from, end - from);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            parameters.emplace_back(pair.substr(0, equals), equals == std::string_view::npos
                                                                ? std::string_view()
                                                                : pair.substr(equals + 1));
        }
        from = end + 1;
    }
    return parameters;
}

// A refusal quotes printable ASCII only, and names the configuration's
// folder only where the client itself sent that name.
void CheckEchoSafe(const std::string& text, std::string_view input) {
    for (const char c : text)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
    FUZZ_CHECK(text.find("secret-place") == std::string::npos ||
               input.find("secret-place") != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Setup& setup = TheSetup();
    const std::string_view input = wr745n::fuzz::AsText(data, size);
    const size_t nul = input.find('\0');
    const std::string_view query = input.substr(0, nul);
    std::optional<std::string> header;
    if (nul != std::string_view::npos) header = std::string(input.substr(nul + 1));

    bool unreadable = false;
    std::vector<std::string_view> raw_targets;
    for (const auto& [name, value] : RawParameters(query)) {
        unreadable = unreadable || value.find_first_of("=;") != std::string_view::npos ||
                     BadPercent(name) || BadPercent(value);
        if (name == "target") raw_targets.push_back(value);
    }
    ProbeRefusal refusal;
    auto parameters = ParseProbeQuery(query, &refusal);
    FUZZ_CHECK(parameters.has_value() == !unreadable);
    if (!parameters) {
        FUZZ_CHECK(refusal.reason == Refusal::BadQuery);
        CheckEchoSafe(refusal.text, input);
        return 0;
    }
    if (query.find_first_of("%+") == std::string_view::npos) {
        FUZZ_CHECK(parameters->targets.size() == raw_targets.size());
        for (size_t i = 0; i < raw_targets.size(); ++i)
            FUZZ_CHECK(parameters->targets[i] == raw_targets[i]);
    }
    parameters->scrape_timeout = header;

    const auto request = ReadProbeRequest(*parameters, setup.config, setup.credentials, &refusal);
    if (!request) {
        CheckEchoSafe(refusal.text, input);
        return 0;
    }
    FUZZ_CHECK(parameters->targets.size() == 1);
    FUZZ_CHECK(request->login.address == parameters->targets[0]);
    FUZZ_CHECK(wr745n::IsUsableRouterAddress(request->login.address));
    FUZZ_CHECK(!request->login.user.empty() && request->login.password == "pw");
    FUZZ_CHECK(request->module != nullptr);
    FUZZ_CHECK(std::isfinite(request->seconds) && request->seconds > 0 &&
               request->seconds <= kMaxTimeoutSeconds);
    if (!header) FUZZ_CHECK(request->seconds == setup.config.timeout_seconds);
    return 0;
}
