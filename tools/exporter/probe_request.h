// What a /probe request asks for, checked before anything is sent: one
// target that the configuration covers, a known module, and the time the
// probe may take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exporter_config.h"
#include "host/router_login.h"
#include "target_credentials.h"

namespace wr745n::exporter {

inline constexpr const char* kScrapeTimeoutHeader = "X-Prometheus-Scrape-Timeout-Seconds";

// The request's parts as they arrived.
struct ProbeParameters {
    std::vector<std::string> targets;           // every target= given
    std::vector<std::string> modules;           // every module= given
    std::optional<std::string> scrape_timeout;  // the header's value
};

struct ProbeRequest {
    host::RouterLogin login;
    const ProbeModule* module = nullptr;
    double seconds = 0;  // until the deadline
};

// The scrape's timeout less the margin, but at least half of it; without
// the header the configured timeout. Nullopt for a header that is no
// positive number.
std::optional<double> ProbeSeconds(const std::optional<std::string>& scrape_timeout,
                                   const ExporterConfig& config);

// Nullopt with a one-line reason in *refusal, for an answer with status 400.
std::optional<ProbeRequest> ReadProbeRequest(const ProbeParameters& parameters,
                                             const ExporterConfig& config,
                                             const CredentialTable& credentials,
                                             std::string* refusal);

}  // namespace wr745n::exporter
