// The exporter's own metrics for /metrics: probes by outcome and refused
// probes by reason, their durations, module calls in flight and waiting
// against the limit, connections dropped before their request arrived, the
// last reload, the process's own figures (CPU, memory, open files, start
// time) and the build.
#pragma once

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "probe_request.h"

namespace wr745n::exporter {

// What is read from the running exporter when /metrics is asked for.
struct LiveFigures {
    size_t calls_in_flight = 0;
    size_t calls_waiting = 0;
    uint64_t dropped_client_limit = 0;
    uint64_t dropped_connection_limit = 0;
    uint64_t dropped_read_timeout = 0;
};

class ExporterMetrics {
public:
    ExporterMetrics(const std::string& version, size_t call_slots);

    // Thread-safe.
    void RecordProbe(std::string_view outcome, double seconds);
    void RecordRefusal(Refusal reason);
    void RecordReload(bool succeeded);
    std::string Render(const LiveFigures& live);

private:
    void ReadProcess();

    prometheus::Registry registry_;
    std::map<std::string, prometheus::Counter*, std::less<>> probes_;
    std::map<Refusal, prometheus::Counter*> refusals_;
    prometheus::Histogram* durations_;
    prometheus::Gauge* in_flight_;
    prometheus::Gauge* waiting_;
    std::map<std::string, prometheus::Counter*> dropped_;
    prometheus::Gauge* reload_ok_;
    prometheus::Gauge* reload_time_;
    prometheus::Counter* cpu_;
    prometheus::Gauge* resident_;
    prometheus::Gauge* virtual_;
    prometheus::Gauge* open_fds_;
    prometheus::Gauge* max_fds_;
    std::mutex render_;  // the counters brought up to date at render
};

}  // namespace wr745n::exporter
