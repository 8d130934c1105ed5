// The exporter's HTTP endpoints: /probe (a router's metrics), /metrics (the
// exporter's own), / (a short page on how to use it), /-/healthy and
// /-/ready, and /-/reload (POST: read the configuration again). With users
// in the web configuration every endpoint needs their basic authorization.
#pragma once

#include <functional>
#include <string>

#include "call_pool.h"
#include "exporter_metrics.h"
#include "http_engine.h"
#include "live_settings.h"
#include "prober.h"

namespace wr745n::exporter {

struct Exporter {
    LiveSettings& settings;
    const Prober& prober;
    ExporterMetrics& metrics;
    std::function<LiveFigures()> figures;
    // Reads the settings again, logging what it finds; false when it kept
    // the old ones.
    std::function<bool()> reload;
    std::string version;
};

// The exporter must outlive the engine.
void InstallHandlers(HttpEngine& engine, const Exporter& exporter);

}  // namespace wr745n::exporter
