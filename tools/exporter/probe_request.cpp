/*
 * Turns the query string and scrape timeout of a probe request into a checked ProbeRequest, or
 * into a refusal with a reason and a line of text. ParseProbeQuery only splits and decodes,
 * keeping repeated parameters so that ReadProbeRequest can refuse them. It leaves scrape_timeout
 * unset, so the caller has to fill that in before ReadProbeRequest, which passes it to
 * ProbeSeconds. Both steps stop at the first problem, report it through the ProbeRefusal pointer
 * and return nullopt.
 */
#include "probe_request.h"

#include <algorithm>

#include "common/router_address.h"
#include "echoed_text.h"
#include "host/number_text.h"

namespace wr745n::exporter {

namespace {

struct RefusalEntry {
    Refusal reason;
    std::string_view name;
};
// RefusalName and AllRefusals both read this table, and its order is the order AllRefusals
// returns. A new Refusal needs a row here, or it is named "bad-query" and missing from the list.
constexpr RefusalEntry kRefusals[] = {
    {Refusal::BadQuery, "bad-query"},
    {Refusal::NoTarget, "no-target"},
    {Refusal::RepeatedTarget, "repeated-target"},
    {Refusal::BadTarget, "bad-target"},
    {Refusal::NotCovered, "not-covered"},
    {Refusal::UnknownModule, "unknown-module"},
    {Refusal::RepeatedModule, "repeated-module"},
    {Refusal::BadTimeout, "bad-timeout"},
    {Refusal::BadDebug, "bad-debug"},
};

// Returning nullopt_t lets one return statement serve functions with different optional types. The
// refusal pointer must not be null.
std::nullopt_t Refuse(ProbeRefusal* refusal, Refusal reason, std::string text) {
    *refusal = {reason, std::move(text)};
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as forms write it; false for a '%' not followed by two
// hex digits.
bool Decode(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            *out += ' ';
        } else if (text[i] != '%') {
            *out += text[i];
        } else {
            // The bounds check here covers the second digit too, since low is read only when high
            // was valid. "%2F" gives 2 and 15, so 2 << 4 | 15 = 47, a '/'; "%2" at the end of the
            // text fails.
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            if (low < 0) return false;
            *out += static_cast<char>(high << 4 | low);
            // Skips the two digits; the loop's own increment steps past the '%'.
            i += 2;
        }
    }
    return true;
}

}  // namespace

std::string_view RefusalName(Refusal reason) {
    for (const auto& entry : kRefusals) {
        if (entry.reason == reason) return entry.name;
    }
    return "bad-query";
}

std::vector<Refusal> AllRefusals() {
    std::vector<Refusal> all;
    for (const auto& entry : kRefusals) all.push_back(entry.reason);
    return all;
}

std::optional<ProbeParameters> ParseProbeQuery(std::string_view query, ProbeRefusal* refusal) {
    ProbeParameters parameters;
    while (!query.empty()) {
        // Without a further '&', find returns npos and min turns it into the rest of the query. In
        // "target=a&debug=true" end is 8 and 9 characters are removed; for the last pair the
        // second min keeps the removal within the text.
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (pair.empty()) continue;
        // A parameter without '=' counts as a name with an empty value, so a bare "debug" is later
        // refused as neither true nor false.
        const size_t equals = pair.find('=');
        const std::string_view raw_name = pair.substr(0, equals);
        const std::string_view raw_value =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        std::string name, value;
        // Decoded before the name is compared, so a broken escape refuses the query even in a
        // parameter that would be ignored.
        if (!Decode(raw_name, &name)) {
            return Refuse(refusal, Refusal::BadQuery,
                          "the query holds a '%' without two hex digits after it");
        }
        // Has to look at the raw value: after decoding, a properly written %3D could not be told
        // from a bare '='.
        if (raw_value.find_first_of("=;") != std::string_view::npos) {
            return Refuse(refusal, Refusal::BadQuery,
                          "the value of " + EchoedText(name) +
                              "= holds a raw '=' or ';': write them %3D and %3B");
        }
        if (!Decode(raw_value, &value)) {
            return Refuse(refusal, Refusal::BadQuery,
                          "the value of " + EchoedText(name) +
                              "= holds a '%' without two hex digits after it");
        }
        if (name == "target") {
            parameters.targets.push_back(std::move(value));
        } else if (name == "module") {
            parameters.modules.push_back(std::move(value));
        } else if (name == "debug") {
            parameters.debug.push_back(std::move(value));
        }
    }
    return parameters;
}

std::optional<double> ProbeSeconds(const std::optional<std::string>& scrape_timeout,
                                   const ExporterConfig& config) {
    // The configured timeout is used as it stands; the margin is taken only from a scrape's own
    // timeout.
    if (!scrape_timeout) return config.timeout_seconds;
    // Any number of seconds above 0, a larger one than the maximum (or than
    // a double holds) clamped to it.
    const std::optional<double> seconds =
        host::DecimalNumberAtMost(*scrape_timeout, 0, kMaxTimeoutSeconds);
    if (!seconds || *seconds <= 0) return std::nullopt;
    // With a margin of 0.5, a timeout of 10 leaves 9.5 seconds. A timeout of 0.6 would leave only
    // 0.1, so half of it, 0.3, is used.
    return std::max(*seconds - config.timeout_margin_seconds, *seconds / 2);
}

std::optional<ProbeRequest> ReadProbeRequest(const ProbeParameters& parameters,
                                             const ExporterConfig& config,
                                             const CredentialTable& credentials,
                                             ProbeRefusal* refusal) {
    // The order of the checks decides which refusal is reported: an uncovered target with an
    // unknown module is refused as not-covered.
    if (parameters.targets.empty())
        return Refuse(refusal, Refusal::NoTarget, "no target: ask for /probe?target=ADDRESS");
    if (parameters.targets.size() > 1)
        return Refuse(refusal, Refusal::RepeatedTarget, "target= stands more than once");
    const std::string& target = parameters.targets.front();
    if (!IsUsableRouterAddress(target)) {
        return Refuse(refusal, Refusal::BadTarget,
                      "target \"" + EchoedText(target) +
                          "\" is no router address: a host name or four numbers 0-255 without "
                          "leading zeros, without a port");
    }
    ProbeRequest request;
    // Find also fills in the login, so a request that gets past this point carries the credentials
    // for its target.
    if (!credentials.Find(target, &request.login)) {
        return Refuse(refusal, Refusal::NotCovered,
                      "target " + EchoedText(target) +
                          " is not covered by the configuration: the exporter logs in only "
                          "where its configuration names the credentials");
    }
    if (parameters.modules.size() > 1)
        return Refuse(refusal, Refusal::RepeatedModule, "module= stands more than once");
    // Without module= the first configured module is used, so config.modules must not be empty.
    const std::string name =
        parameters.modules.empty() ? config.modules.front().name : parameters.modules.front();
    // The request keeps this pointer, not a copy of the module.
    request.module = config.FindModule(name);
    if (request.module == nullptr) {
        std::string known;
        for (const auto& module : config.modules)
            known += (known.empty() ? "" : ", ") + module.name;
        return Refuse(refusal, Refusal::UnknownModule,
                      "unknown module \"" + EchoedText(name) + "\" (known: " + known + ")");
    }
    const auto seconds = ProbeSeconds(parameters.scrape_timeout, config);
    if (!seconds) {
        return Refuse(refusal, Refusal::BadTimeout,
                      std::string(kScrapeTimeoutHeader) + " must be a number of seconds above 0");
    }
    request.seconds = *seconds;
    // Leaving debug out is allowed and means false; an empty value is refused.
    if (parameters.debug.size() > 1 ||
        (parameters.debug.size() == 1 && parameters.debug[0] != "true" &&
         parameters.debug[0] != "false")) {
        return Refuse(refusal, Refusal::BadDebug, "debug= must be true or false, once");
    }
    request.debug = parameters.debug.size() == 1 && parameters.debug[0] == "true";
    return request;
}

}  // namespace wr745n::exporter
