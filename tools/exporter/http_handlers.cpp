#include "http_handlers.h"

#include <chrono>

#include "landing_page.h"
#include "probe_metrics.h"
#include "probe_request.h"

namespace wr745n::exporter {

namespace {

constexpr const char* kExpositionType = "text/plain; version=0.0.4; charset=utf-8";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

std::vector<std::string> Values(const httplib::Request& request, const std::string& key) {
    std::vector<std::string> values;
    for (size_t i = 0; i < request.get_param_value_count(key); ++i)
        values.push_back(request.get_param_value(key, i));
    return values;
}

void AnswerProbe(const Exporter& e, const httplib::Request& http, httplib::Response& answer) {
    ProbeParameters parameters;
    parameters.targets = Values(http, "target");
    parameters.modules = Values(http, "module");
    if (http.has_header(kScrapeTimeoutHeader))
        parameters.scrape_timeout = http.get_header_value(kScrapeTimeoutHeader);
    std::string refusal;
    const auto request = ReadProbeRequest(parameters, e.config, e.credentials, &refusal);
    if (!request) {
        answer.status = 400;
        answer.set_content(refusal + "\n", kPlainText);
        return;
    }
    const auto deadline =
        CallPool::Clock::now() + std::chrono::duration_cast<CallPool::Clock::duration>(
                                     std::chrono::duration<double>(request->seconds));
    const ProbeResult result = e.prober.Probe(request->login, *request->module, deadline);
    e.metrics.RecordProbe(OutcomeName(result), result.seconds);
    answer.set_content(RenderProbe(result, *request->module), kExpositionType);
}

}  // namespace

void InstallHandlers(httplib::Server& server, const Exporter& exporter) {
    using Handler = void (*)(const Exporter&, const httplib::Request&, httplib::Response&);
    struct Route {
        const char* path;
        Handler handler;
    };
    static constexpr Route kRoutes[] = {
        {"/probe", AnswerProbe},
        {"/metrics",
         [](const Exporter& e, const httplib::Request&, httplib::Response& answer) {
             answer.set_content(e.metrics.Render(e.pool.InFlight()), kExpositionType);
         }},
        {"/-/healthy",
         [](const Exporter&, const httplib::Request&, httplib::Response& answer) {
             answer.set_content("wr745n-exporter is healthy.\n", kPlainText);
         }},
        {"/",
         [](const Exporter& e, const httplib::Request&, httplib::Response& answer) {
             answer.set_content(LandingPage(e.config, e.version), "text/html; charset=utf-8");
         }},
    };
    // Routed by exact path before the library's own pattern matching, which
    // the four fixed paths do not need.
    const Exporter* e = &exporter;
    server.set_pre_routing_handler([e](const httplib::Request& request, httplib::Response& answer) {
        for (const auto& route : kRoutes) {
            if (request.path != route.path) continue;
            if (request.method == "GET" || request.method == "HEAD") {
                route.handler(*e, request, answer);
            } else {
                answer.status = 405;
                answer.set_header("Allow", "GET, HEAD");
            }
            return httplib::Server::HandlerResponse::Handled;
        }
        answer.status = 404;
        answer.set_content("not found: see /\n", kPlainText);
        return httplib::Server::HandlerResponse::Handled;
    });
}

}  // namespace wr745n::exporter
