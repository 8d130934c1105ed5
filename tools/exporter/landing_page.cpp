/*
 * Builds the HTML page as one string, first the list of modules and then the fixed text around it.
 * Nothing is escaped on the way, so the version, like the module names, must be free of HTML's
 * special characters. The configuration must hold at least one module.
 */
#include "landing_page.h"

#include "common/model_marker.h"

namespace wr745n::exporter {

std::string LandingPage(const ExporterConfig& config, const std::string& version) {
    // Module names hold only letters, digits, '_' and '-': nothing to escape.
    std::string modules;
    // One list item per module: the metric set chooses between two descriptions, and
    // network_name_label adds a note to either.
    for (const auto& module : config.modules) {
        modules += "<li><code>" + module.name + "</code>: " +
                   (module.metrics == MetricSet::Full
                        ? "model, versions, WAN link and type, wireless network and attached hosts"
                        : "model, versions, WAN link and type") +
                   (module.network_name_label ? ", the network name as a label" : "") + "</li>\n";
    }
    // The first module is named as the one used without a module parameter, so the order in the
    // configuration matters; front() would be undefined on an empty list.
    return "<!DOCTYPE html>\n"
           "<html><head><meta charset=\"utf-8\"><title>wr745n-exporter</title></head>\n"
           "<body>\n"
           "<h1>wr745n-exporter " +
           version +
           "</h1>\n"
           "<p>Metrics of " +
           std::string(kModelMarker) +
           " routers for Prometheus, one router per request.</p>\n"
           "<p>Ask for <code>/probe?target=ADDRESS&amp;module=NAME</code>; without "
           "<code>module</code> the probe uses <code>" +
           config.modules.front().name +
           "</code>. The exporter probes only targets its configuration has credentials for; "
           "add <code>&amp;debug=true</code> to see the calls a probe made.</p>\n"
           "<h2>Modules</h2>\n<ul>\n" +
           modules +
           "</ul>\n"
           "<h2>Links</h2>\n<ul>\n"
           "<li><a href=\"/metrics\">/metrics</a>: the exporter's own metrics</li>\n"
           "<li><a href=\"/-/healthy\">/-/healthy</a> and <a href=\"/-/ready\">/-/ready</a></li>\n"
           "<li><code>POST /-/reload</code>: read the configuration and its password files "
           "again</li>\n"
           "</ul>\n"
           "</body></html>\n";
}

}  // namespace wr745n::exporter
