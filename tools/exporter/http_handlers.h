// The exporter's HTTP endpoints: /probe (a router's metrics), /metrics (the
// exporter's own), / (a short page on how to use it) and /-/healthy.
#pragma once

#include <httplib.h>

#include <string>

#include "call_pool.h"
#include "exporter_config.h"
#include "exporter_metrics.h"
#include "prober.h"
#include "target_credentials.h"

namespace wr745n::exporter {

struct Exporter {
    const ExporterConfig& config;
    const CredentialTable& credentials;
    const Prober& prober;
    const CallPool& pool;
    ExporterMetrics& metrics;
    std::string version;
};

// The exporter must outlive the server.
void InstallHandlers(httplib::Server& server, const Exporter& exporter);

}  // namespace wr745n::exporter
