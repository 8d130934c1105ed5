// What a /probe request asks for, checked before anything is sent: one
// target that the configuration covers, a known module, and the time the
// probe may take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exporter_config.h"
#include "host/router_login.h"
#include "target_credentials.h"

namespace wr745n::exporter {

inline constexpr const char* kScrapeTimeoutHeader = "X-Prometheus-Scrape-Timeout-Seconds";

// Why a probe was refused, for the counter of refused probes.
enum class Refusal {
    BadQuery,        // the query string cannot be read
    NoTarget,        // no target=
    RepeatedTarget,  // target= more than once
    BadTarget,       // not a host name or a dotted IPv4 address
    NotCovered,      // the configuration holds no login for it
    UnknownModule,
    RepeatedModule,
    BadTimeout,  // the scrape timeout header is no number of seconds above 0
    BadDebug,    // debug= other than true or false, or more than once
};

// The stable name of a reason, e.g. "not-covered"; every reason in order.
std::string_view RefusalName(Refusal reason);
std::vector<Refusal> AllRefusals();

struct ProbeRefusal {
    Refusal reason = Refusal::BadQuery;
    std::string text;  // one line for the answer with status 400; client text escaped
};

// The request's parts as they arrived.
struct ProbeParameters {
    std::vector<std::string> targets;           // every target= given, decoded
    std::vector<std::string> modules;           // every module= given
    std::optional<std::string> scrape_timeout;  // the header's value
    std::vector<std::string> debug;             // every debug= given
};

// Reads a raw query string (what follows '?'): parameters separated by '&',
// each split at its first '=', its name and value percent-decoded ('+' is a
// space). A value holding a raw '=' or ';', or a '%' without two hex digits
// after it, makes the query unreadable: some readers split there, and the
// probe must not go where another reader of the same URL would not. Other
// parameters are ignored.
std::optional<ProbeParameters> ParseProbeQuery(std::string_view query, ProbeRefusal* refusal);

struct ProbeRequest {
    host::RouterLogin login;
    const ProbeModule* module = nullptr;
    double seconds = 0;  // until the deadline
    bool debug = false;  // answer with the calls and their results as text
};

// The scrape's timeout (at most kMaxTimeoutSeconds) less the margin, but at
// least half of it; without the header the configured timeout. Nullopt for
// a header that is no positive number.
std::optional<double> ProbeSeconds(const std::optional<std::string>& scrape_timeout,
                                   const ExporterConfig& config);

std::optional<ProbeRequest> ReadProbeRequest(const ProbeParameters& parameters,
                                             const ExporterConfig& config,
                                             const CredentialTable& credentials,
                                             ProbeRefusal* refusal);

}  // namespace wr745n::exporter
