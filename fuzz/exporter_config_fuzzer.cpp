// The exporter's YAML readers with any text: the configuration and the web
// configuration. Every problem names the file and a line of the text; a
// configuration read without a problem holds only what the readers allow
// (limits, module names, normalised targets, a default that says where its
// password may go, bcrypt hashes).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/router_address.h"
#include "exporter_config.h"
#include "host/address_key.h"
#include "support/fuzz_check.h"
#include "web_config.h"

namespace {

using namespace wr745n::exporter;

constexpr std::string_view kSource = "fuzz.yml";

// "fuzz.yml: ..." or "fuzz.yml:LINE: ..." with a line of the text.
void CheckProblems(const std::vector<std::string>& problems, std::string_view text) {
    // One newline makes two lines, counting the text after it, and one more is allowed for a
    // problem placed just past the end: "a\n" accepts line numbers up to 3.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
    for (const std::string& problem : problems) {
        FUZZ_CHECK(problem.starts_with(kSource));
        std::string_view rest = std::string_view(problem).substr(kSource.size());
        // A digit after the colon marks the form with a line number. Without one, the rest stays
        // whole and must itself begin with ": ".
        if (rest.starts_with(":") && rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') {
            rest.remove_prefix(1);
            size_t line = 0;
            while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
                line = line * 10 + static_cast<size_t>(rest.front() - '0');
                rest.remove_prefix(1);
                // Checked after each digit, so a long run of digits stops here before the
                // multiplication could overflow.
                FUZZ_CHECK(line <= lines);
            }
            FUZZ_CHECK(line >= 1);
        }
        FUZZ_CHECK(rest.starts_with(": "));
        FUZZ_CHECK(problem.find('\n') == std::string::npos);
    }
}

bool IsModuleName(const std::string& name) {
    // The cast matters because isalnum is undefined for a negative char, which a byte above 127
    // may be.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

void CheckConfig(const ExporterConfig& config) {
    FUZZ_CHECK(config.concurrency >= 1 && config.concurrency <= kMaxConcurrency);
    FUZZ_CHECK(std::isfinite(config.timeout_seconds) && config.timeout_seconds > 0 &&
               config.timeout_seconds <= kMaxTimeoutSeconds);
    // The margin has no upper limit here, so only isfinite rules out infinity.
    FUZZ_CHECK(std::isfinite(config.timeout_margin_seconds) && config.timeout_margin_seconds >= 0);
    FUZZ_CHECK(config.listen.port >= 0 && config.listen.port <= 65535);
    FUZZ_CHECK(!config.modules.empty());
    for (const auto& module : config.modules) {
        FUZZ_CHECK(IsModuleName(module.name));
        // Compares addresses, so the loop must bind by reference. Of two modules sharing a name,
        // the lookup can return only one, and the other fails.
        FUZZ_CHECK(config.FindModule(module.name) == &module);  // no name twice
        FUZZ_CHECK(!module.network_name_label || module.metrics == MetricSet::Full);
    }
    for (const auto& [address, entry] : config.targets) {
        // Normalising a stored address again must change nothing.
        FUZZ_CHECK(address == wr745n::host::AddressKey(address));
        FUZZ_CHECK(!entry.password_file.empty());
        // The count includes the entry itself, so 1 means that no other target has this address.
        size_t same = 0;
        for (const auto& other : config.targets) same += other.first == address ? 1 : 0;
        FUZZ_CHECK(same == 1);
    }
    for (const auto& [range, entry] : config.ranges) {
        FUZZ_CHECK(range.prefix >= 0 && range.prefix <= 32);
        FUZZ_CHECK(range.Contains(range.network));
        FUZZ_CHECK(!entry.password_file.empty());
    }
    if (const auto& fallback = config.default_credentials) {
        // On two bools, != demands exactly one: any target allowed with an empty list, or a list
        // without that permission. Both together fail, and so does neither.
        FUZZ_CHECK(fallback->allow_any_target != !fallback->allowed_targets.empty());
        FUZZ_CHECK(!fallback->entry.password_file.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(wr745n::fuzz::AsText(data, size));
    const ConfigRead config = ReadConfig(text, std::string(kSource));
    CheckProblems(config.problems, text);
    if (config.problems.empty()) CheckConfig(config.config);

    // The same text goes to both readers, whatever the first made of it.
    const WebConfigRead web = ReadWebConfig(text, std::string(kSource));
    CheckProblems(web.problems, text);
    if (web.problems.empty()) {
        for (const auto& [user, hash] : web.config.users) {
            // HTTP basic authentication ends the user name at the first colon, so a name holding
            // one could never match.
            FUZZ_CHECK(!user.empty() && user.find(':') == std::string::npos);
            // A bcrypt hash has 60 characters: 7 for a prefix such as "$2b$10$", then 53 of salt
            // and digest.
            FUZZ_CHECK(hash.size() == 60 && hash.starts_with("$2"));
        }
    }
    return 0;
}
