#include "exporter_metrics.h"

#include <prometheus/text_serializer.h>

#include <sstream>

#include "probe_result.h"

namespace wr745n::exporter {

ExporterMetrics::ExporterMetrics(const std::string& version, size_t call_slots) {
    auto& probes = prometheus::BuildCounter()
                       .Name("wr745n_exporter_probes_total")
                       .Help("Probes answered, by outcome")
                       .Register(registry_);
    for (const auto name : ProbeOutcomeNames())
        probes_.emplace(name, &probes.Add({{"outcome", std::string(name)}}));
    durations_ = &prometheus::BuildHistogram()
                      .Name("wr745n_exporter_probe_duration_seconds")
                      .Help("How long probes took")
                      .Register(registry_)
                      .Add({}, prometheus::Histogram::BucketBoundaries{0.05, 0.1, 0.25, 0.5, 1, 2.5,
                                                                       5, 10, 30, 60});
    in_flight_ = &prometheus::BuildGauge()
                      .Name("wr745n_exporter_calls_in_flight")
                      .Help(
                          "Module calls and failure checks running now, those of probes that "
                          "ended at their deadline included")
                      .Register(registry_)
                      .Add({});
    prometheus::BuildGauge()
        .Name("wr745n_exporter_call_slots")
        .Help("The most module calls the exporter runs at once")
        .Register(registry_)
        .Add({})
        .Set(static_cast<double>(call_slots));
    prometheus::BuildGauge()
        .Name("wr745n_exporter_build_info")
        .Help("The exporter's version")
        .Register(registry_)
        .Add({{"version", version}})
        .Set(1);
}

void ExporterMetrics::RecordProbe(std::string_view outcome, double seconds) {
    if (const auto counter = probes_.find(outcome); counter != probes_.end())
        counter->second->Increment();
    durations_->Observe(seconds);
}

std::string ExporterMetrics::Render(size_t calls_in_flight) {
    in_flight_->Set(static_cast<double>(calls_in_flight));
    std::ostringstream out;
    prometheus::TextSerializer().Serialize(out, registry_.Collect());
    return out.str();
}

}  // namespace wr745n::exporter
