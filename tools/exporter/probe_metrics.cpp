/*
 * Turns one finished probe into the text a Prometheus server scrapes. RenderProbe fills a fresh
 * Exposition, a wrapper around a registry of its own, with gauges taken from the ProbeResult and
 * serializes it at the end, so nothing carries over from one probe to the next. A value the probe
 * did not read leaves no sample instead of a misleading zero. RenderProbeDebug puts a readable log
 * of the calls in front of that same text.
 */
#include "probe_metrics.h"

#include <prometheus/gauge.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <cstdio>
#include <sstream>

#include "common/vocabulary.h"
#include "echoed_text.h"
#include "host/text_encoding.h"
#include "label_text.h"

namespace wr745n::exporter {

namespace {

using prometheus::Gauge;
using prometheus::Labels;

class Exposition {
public:
    // The reference points into registry_, so it must not outlive this object. RenderProbe holds
    // on to it where one metric has several label sets; Set serves the metrics with a single one.
    prometheus::Family<Gauge>& Family(const std::string& name, const std::string& help) {
        return prometheus::BuildGauge().Name(name).Help(help).Register(registry_);
    }

    void Set(const std::string& name, const std::string& help, double value,
             const Labels& labels = {}) {
        Family(name, help).Add(labels).Set(value);
    }

    template <typename T>
    void SetIf(const std::optional<T>& value, const std::string& name, const std::string& help) {
        // An unset optional does not even register the metric. A bool becomes 1 or 0.
        if (value) Set(name, help, static_cast<double>(*value));
    }

    std::string Text() const {
        std::ostringstream out;
        prometheus::TextSerializer().Serialize(out, registry_.Collect());
        return out.str();
    }

private:
    prometheus::Registry registry_;
};

std::string RouterLabel(const std::string& gbk) { return LabelText(host::GbkToUtf8(gbk)); }

// The numbers of the two metrics whose values are the router's own numbers.
std::string ConnectionTypeHelp() {
    // Taken from the vocabulary, so the help text follows if a number there changes.
    const auto number = [](ConnectionType type) { return std::to_string(ReportedNumberOf(type)); };
    return "WAN connection type as the router numbers it: " + number(ConnectionType::Dynamic) +
           " dynamic IP, " + number(ConnectionType::Static) + " static IP, " +
           number(ConnectionType::Pppoe) + " PPPoE";
}

std::string SecurityModeHelp() {
    const auto number = [](SecurityMode mode) { return std::to_string(NumberOf(mode)); };
    return "Wireless security: " + number(SecurityMode::None) + " none, " +
           number(SecurityMode::Wep) + " WEP, " + number(SecurityMode::Psk1) + " to " +
           number(SecurityMode::Psk3) + " pre-shared key options 1 to 3";
}

}  // namespace

std::string RenderProbe(const ProbeResult& r, const ProbeModule& module) {
    Exposition e;
    // Unset means the detection never got a call slot. A 0 would then report the router as down
    // although it was never asked.
    if (r.up) {
        e.Set("wr745n_up",
              "1 when the router answered as a " + std::string(kModelMarker) +
                  " and accepted the login",
              *r.up ? 1 : 0);
    }
    e.Set("wr745n_probe_success", "1 when every call of the probe succeeded before its deadline",
          r.success() ? 1 : 0);
    e.Set("wr745n_probe_duration_seconds", "How long the probe took", r.seconds);
    auto& outcome = e.Family("wr745n_probe_outcome",
                             "How the probe ended: 1 for its outcome, 0 for the others");
    const std::string_view ended = OutcomeName(r);
    // Outcomes that did not occur are written as 0, so their series do not come and go between
    // scrapes: a timed-out probe gives timed-out 1 and success 0.
    for (const auto name : ProbeOutcomeNames())
        outcome.Add({{"outcome", std::string(name)}}).Set(name == ended ? 1 : 0);
    if (!r.calls.empty()) {
        auto& calls = e.Family("wr745n_call_success",
                               "1 when the module's call succeeded, 0 when it failed or ran out "
                               "of time");
        for (const auto& call : r.calls) calls.Add({{"call", call.call}}).Set(call.ok ? 1 : 0);
    }
    // Both versions are labels of one series, so a single failed version call drops the whole
    // metric rather than leaving a label empty.
    if (r.firmware && r.hardware) {
        e.Set("wr745n_info", "The router's firmware and hardware versions", 1,
              {{"firmware", RouterLabel(*r.firmware)}, {"hardware", RouterLabel(*r.hardware)}});
    }
    e.SetIf(r.wan_link_up, "wr745n_wan_link_up", "1 when the WAN link is up");
    e.SetIf(r.wan_connection_type, "wr745n_wan_connection_type", ConnectionTypeHelp());
    if (module.metrics == MetricSet::Full) {
        e.SetIf(r.wifi_enabled, "wr745n_wifi_enabled", "1 when the wireless network is on");
        e.SetIf(r.wifi_channel, "wr745n_wifi_channel", "The wireless channel");
        e.SetIf(r.wifi_security_mode, "wr745n_wifi_security_mode", SecurityModeHelp());
        if (r.network_name) {
            e.Set("wr745n_wifi_info", "The wireless network's name", 1,
                  {{"network_name", RouterLabel(*r.network_name)}});
        }
        if (r.hosts) {
            auto& hosts =
                e.Family("wr745n_hosts", "Hosts holding a DHCP lease, by connection kind");
            // The prober counts kinds without hosts too, so once the host list was read an unused
            // kind shows 0 and is not missing.
            for (const auto& [kind, count] : *r.hosts) hosts.Add({{"connection", kind}}).Set(count);
        }
    }
    return e.Text();
}

std::string RenderProbeDebug(const ProbeResult& r, const ProbeModule& module,
                             const std::string& target, double seconds_allowed) {
    char line[256];
    std::snprintf(line, sizeof line, "Probe of %s with module %s, %.3f s allowed\n",
                  EchoedText(target).c_str(), module.name.c_str(), seconds_allowed);
    std::string text = line;
    for (const auto& call : r.calls) {
        std::snprintf(line, sizeof line, "  %-20s %-6s %8.3f s%s%s\n", call.call.c_str(),
                      call.ok ? "ok" : "failed", call.seconds, call.note.empty() ? "" : "  ",
                      call.note.c_str());
        text += line;
    }
    // Appended as a string and not through the fixed buffer, whose size therefore does not limit
    // the diagnosis.
    if (!r.diagnosis.empty()) text += "Diagnosis: " + EchoedText(r.diagnosis) + "\n";
    // OutcomeName returns a string_view, which need not end in the null that %s relies on; the
    // temporary string supplies it and lives until snprintf returns.
    std::snprintf(line, sizeof line, "Outcome: %s after %.3f s\n\nMetrics:\n",
                  std::string(OutcomeName(r)).c_str(), r.seconds);
    return text + line + RenderProbe(r, module);
}

}  // namespace wr745n::exporter
