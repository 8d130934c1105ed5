/*
 * Keeps the exporter's own Prometheus metrics and writes them out as text. The constructor
 * registers the families and keeps pointers to the series that change later; the registry owns
 * them. Probes, refusals and reloads are recorded as they happen, while Render pulls in the
 * figures that others keep, from LiveFigures and from the process itself, just before it
 * serializes the registry. Those pulled totals pass through CountTo, which needs Render's lock.
 */
#include "exporter_metrics.h"

#include <prometheus/text_serializer.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "probe_result.h"

namespace wr745n::exporter {

namespace {

// Seconds since the Unix epoch with a fraction, the unit Prometheus uses for timestamps.
double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Registers a gauge family with a single series without labels. The registry owns it, so the
// reference stays good as long as the registry does.
prometheus::Gauge& NewGauge(prometheus::Registry& registry, const std::string& name,
                            const std::string& help) {
    return prometheus::BuildGauge().Name(name).Help(help).Register(registry).Add({});
}

// Brings a counter up to `total`, which only grows.
void CountTo(prometheus::Counter* counter, double total) {
    // A Prometheus counter can only be incremented, so the difference is added: at 5 with a total
    // of 8 it grows by 3, and with a total of 5 or less it stays. Value is read apart from the
    // increment, so two calls at once could add the same difference twice; callers must take
    // turns.
    if (total > counter->Value()) counter->Increment(total - counter->Value());
}

}  // namespace

// Creates the labelled series up front, so an outcome that has not happened yet shows as 0 instead
// of being absent. The maps are not changed afterwards, which lets the Record methods look things
// up without a lock.
ExporterMetrics::ExporterMetrics(const std::string& version, size_t call_slots) {
    auto& probes = prometheus::BuildCounter()
                       .Name("wr745n_exporter_probes_total")
                       .Help("Probes answered, by outcome")
                       .Register(registry_);
    for (const auto name : ProbeOutcomeNames())
        probes_.emplace(name, &probes.Add({{"outcome", std::string(name)}}));
    auto& refused = prometheus::BuildCounter()
                        .Name("wr745n_exporter_probes_refused_total")
                        .Help(
                            "Probes refused with status 400 before any router was asked, by "
                            "reason")
                        .Register(registry_);
    for (const auto reason : AllRefusals())
        refusals_.emplace(reason, &refused.Add({{"reason", std::string(RefusalName(reason))}}));
    // The boundaries are upper limits in seconds: a probe of 0.3 s falls into the bucket up to
    // 0.5, one of 75 s only into the unbounded last one.
    durations_ = &prometheus::BuildHistogram()
                      .Name("wr745n_exporter_probe_duration_seconds")
                      .Help("How long probes took")
                      .Register(registry_)
                      .Add({}, prometheus::Histogram::BucketBoundaries{0.05, 0.1, 0.25, 0.5, 1, 2.5,
                                                                       5, 10, 30, 60});
    in_flight_ = &NewGauge(registry_, "wr745n_exporter_calls_in_flight",
                           "Module calls and failure checks running now, those of probes that "
                           "ended at their deadline included");
    waiting_ = &NewGauge(registry_, "wr745n_exporter_calls_waiting",
                         "Module calls waiting for a free call slot");
    // Set once and not kept, since the number of slots is fixed for the life of this object.
    NewGauge(registry_, "wr745n_exporter_call_slots",
             "The most module calls the exporter runs at once")
        .Set(static_cast<double>(call_slots));
    auto& dropped = prometheus::BuildCounter()
                        .Name("wr745n_exporter_connections_dropped_total")
                        .Help(
                            "Connections closed before their request had arrived whole: too "
                            "many from one client address, too many in all, or too slow")
                        .Register(registry_);
    // Render looks these names up with at(), which throws for a missing one, so the two lists must
    // be changed together.
    for (const char* reason : {"client-limit", "connection-limit", "read-timeout"})
        dropped_.emplace(reason, &dropped.Add({{"reason", reason}}));
    reload_ok_ = &NewGauge(registry_, "wr745n_exporter_config_last_reload_successful",
                           "1 when the last reading of the configuration succeeded");
    // Until the first RecordReload, the gauges report a successful reading at the time of
    // construction.
    reload_ok_->Set(1);
    reload_time_ =
        &NewGauge(registry_, "wr745n_exporter_config_last_reload_success_timestamp_seconds",
                  "When the configuration in use was read");
    reload_time_->Set(Now());
    // The value is a constant 1; the information is in the version label.
    prometheus::BuildGauge()
        .Name("wr745n_exporter_build_info")
        .Help("The exporter's version")
        .Register(registry_)
        .Add({{"version", version}})
        .Set(1);
    cpu_ = &prometheus::BuildCounter()
                .Name("process_cpu_seconds_total")
                .Help("Total user and system CPU time spent in seconds")
                .Register(registry_)
                .Add({});
    resident_ =
        &NewGauge(registry_, "process_resident_memory_bytes", "Resident memory size in bytes");
    virtual_ = &NewGauge(registry_, "process_virtual_memory_bytes", "Virtual memory size in bytes");
    open_fds_ = &NewGauge(registry_, "process_open_fds", "Number of open file descriptors");
    max_fds_ = &NewGauge(registry_, "process_max_fds", "Maximum number of open file descriptors");
    NewGauge(registry_, "process_start_time_seconds",
             "Start time of the process since unix epoch in seconds")
        .Set(Now());
}

// An outcome without a series is not counted, but its duration still is. The count and the
// duration are two separate updates, so a Render in between may show one without the other.
void ExporterMetrics::RecordProbe(std::string_view outcome, double seconds) {
    if (const auto counter = probes_.find(outcome); counter != probes_.end())
        counter->second->Increment();
    durations_->Observe(seconds);
}

// at() throws for a reason that AllRefusals did not list when the series were made.
void ExporterMetrics::RecordRefusal(Refusal reason) { refusals_.at(reason)->Increment(); }

// A failed reload leaves the timestamp alone, since the configuration in use is still the earlier
// one.
void ExporterMetrics::RecordReload(bool succeeded) {
    reload_ok_->Set(succeeded ? 1 : 0);
    if (succeeded) reload_time_->Set(Now());
}

void ExporterMetrics::ReadProcess() {
    // /proc/self/stat: fields 14 and 15 are the CPU times in clock ticks,
    // 23 the virtual size in bytes and 24 the resident pages; the second
    // field, the program's name in parentheses, may hold spaces.
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The name may hold a ')' too, so the last one is sought: in "42 (a) b) S 1" the fields go on
    // at S. If the file could not be read there is none, and the CPU and memory figures keep their
    // last values.
    const size_t name_end = stat.rfind(')');
    if (name_end != std::string::npos) {
        // Skipping the parenthesis and the space makes the first word field 3, where the loop
        // starts counting.
        std::istringstream fields(stat.substr(name_end + 2));
        std::string field;
        double ticks = 0, vsize = 0, rss = 0;
        for (int number = 3; fields >> field && number <= 24; ++number) {
            if (number == 14 || number == 15) ticks += std::stod(field);
            if (number == 23) vsize = std::stod(field);
            if (number == 24) rss = std::stod(field);
        }
        // Ticks become seconds: 250 ticks at 100 per second are 2.5 s.
        CountTo(cpu_, ticks / static_cast<double>(sysconf(_SC_CLK_TCK)));
        virtual_->Set(vsize);
        resident_->Set(rss * static_cast<double>(sysconf(_SC_PAGESIZE)));
    }
    std::error_code error;
    size_t open = 0;
    for (std::filesystem::directory_iterator fd("/proc/self/fd", error), end; !error && fd != end;
         fd.increment(error))
        ++open;
    // The test for 0 keeps the unsigned subtraction from wrapping round when the folder could not
    // be listed.
    open_fds_->Set(static_cast<double>(open > 0 ? open - 1 : 0));  // the listing's own
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) max_fds_->Set(static_cast<double>(limit.rlim_cur));
}

// The lock makes concurrent scrapes take turns, as CountTo requires. The figures are updated
// before Collect, so the text shows the values of this scrape.
std::string ExporterMetrics::Render(const LiveFigures& live) {
    const std::lock_guard lock(render_);
    in_flight_->Set(static_cast<double>(live.calls_in_flight));
    waiting_->Set(static_cast<double>(live.calls_waiting));
    CountTo(dropped_.at("client-limit"), static_cast<double>(live.dropped_client_limit));
    CountTo(dropped_.at("connection-limit"), static_cast<double>(live.dropped_connection_limit));
    CountTo(dropped_.at("read-timeout"), static_cast<double>(live.dropped_read_timeout));
    ReadProcess();
    std::ostringstream out;
    prometheus::TextSerializer().Serialize(out, registry_.Collect());
    return out.str();
}

}  // namespace wr745n::exporter
