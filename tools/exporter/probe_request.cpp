#include "probe_request.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/router_address.h"

namespace wr745n::exporter {

std::optional<double> ProbeSeconds(const std::optional<std::string>& scrape_timeout,
                                   const ExporterConfig& config) {
    if (!scrape_timeout) return config.timeout_seconds;
    const std::string& text = *scrape_timeout;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) ||
        seconds <= 0) {
        return std::nullopt;
    }
    return std::max(seconds - config.timeout_margin_seconds, seconds / 2);
}

std::optional<ProbeRequest> ReadProbeRequest(const ProbeParameters& parameters,
                                             const ExporterConfig& config,
                                             const CredentialTable& credentials,
                                             std::string* refusal) {
    if (parameters.targets.size() != 1) {
        *refusal = parameters.targets.empty() ? "no target: ask for /probe?target=ADDRESS"
                                              : "target= stands more than once";
        return std::nullopt;
    }
    const std::string& target = parameters.targets.front();
    if (!IsUsableRouterAddress(target)) {
        *refusal = "target \"" + target +
                   "\" is no router address: a host name or four numbers 0-255 without "
                   "leading zeros, without a port";
        return std::nullopt;
    }
    ProbeRequest request;
    if (!credentials.Find(target, &request.login)) {
        *refusal = "target " + target + " is not covered by " + config.source +
                   ": the exporter logs in only where its configuration names the credentials";
        return std::nullopt;
    }
    if (parameters.modules.size() > 1) {
        *refusal = "module= stands more than once";
        return std::nullopt;
    }
    const std::string name =
        parameters.modules.empty() ? config.modules.front().name : parameters.modules.front();
    request.module = config.FindModule(name);
    if (request.module == nullptr) {
        std::string known;
        for (const auto& module : config.modules)
            known += (known.empty() ? "" : ", ") + module.name;
        *refusal = "unknown module \"" + name + "\" (known: " + known + ")";
        return std::nullopt;
    }
    const auto seconds = ProbeSeconds(parameters.scrape_timeout, config);
    if (!seconds) {
        *refusal = std::string(kScrapeTimeoutHeader) + " must be a number of seconds above 0";
        return std::nullopt;
    }
    request.seconds = *seconds;
    return request;
}

}  // namespace wr745n::exporter
