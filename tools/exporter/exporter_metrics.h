// The exporter's own metrics for /metrics: probes by outcome, their
// durations, module calls in flight against the limit, and the build.
#pragma once

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>

#include <map>
#include <string>
#include <string_view>

namespace wr745n::exporter {

class ExporterMetrics {
public:
    ExporterMetrics(const std::string& version, size_t call_slots);

    // Thread-safe.
    void RecordProbe(std::string_view outcome, double seconds);
    std::string Render(size_t calls_in_flight);

private:
    prometheus::Registry registry_;
    std::map<std::string, prometheus::Counter*, std::less<>> probes_;
    prometheus::Histogram* durations_;
    prometheus::Gauge* in_flight_;
};

}  // namespace wr745n::exporter
