/*
 * Answers the exporter's HTTP endpoints. InstallHandlers puts one handler in front of the
 * library's routing; it checks the login, finds the path in kRoutes, checks the method and calls
 * the route's function. A probe goes from the raw query through parsing and checking to either a
 * refusal with status 400 or a result rendered as metrics or debug text. Handlers fetch the
 * current settings for each request, so a reload takes effect with the next one.
 */
#include "http_handlers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "landing_page.h"
#include "log.h"
#include "probe_metrics.h"
#include "probe_request.h"

namespace wr745n::exporter {

namespace {

using Clock = CallPool::Clock;

constexpr const char* kExpositionType = "text/plain; version=0.0.4; charset=utf-8";
constexpr const char* kPlainText = "text/plain; charset=utf-8";

// Rounds to milliseconds for the log: 2.34567 gives "2.346".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Counts, logs and answers one refusal. `target` is empty when the query could not be parsed, as
// no target is known then.
void Refused(const Exporter& e, const std::string& target, const ProbeRefusal& refusal,
             httplib::Response& answer) {
    e.metrics.RecordRefusal(refusal.reason);
    Log(LogLevel::Warn, "probe refused",
        {{"reason", std::string(RefusalName(refusal.reason))}, {"target", target}});
    answer.status = 400;
    answer.set_content(refusal.text + "\n", kPlainText);
}

// The settings are held by shared pointer to the end, so the configuration and the credentials
// come from the same reading even when a reload happens meanwhile.
void AnswerProbe(const Exporter& e, const httplib::Request& http, httplib::Response& answer) {
    const RequestContext& context = CurrentRequest();
    const auto arrival = context.connection->arrival();
    const std::shared_ptr<const Settings> settings = e.settings.Get();
    // Works on the raw request target, so ParseProbeQuery gets the query undecoded:
    // "/probe?target=a" gives "target=a", and without a '?' it is empty.
    const size_t query_start = http.target.find('?');
    const std::string_view query = query_start == std::string::npos
                                       ? std::string_view()
                                       : std::string_view(http.target).substr(query_start + 1);
    ProbeRefusal refusal;
    auto parameters = ParseProbeQuery(query, &refusal);
    if (!parameters) return Refused(e, "", refusal, answer);
    const std::string target = parameters->targets.empty() ? "" : parameters->targets.front();
    // Must come before ReadProbeRequest, which gets the scrape's timeout through the parameters.
    if (http.has_header(kScrapeTimeoutHeader))
        parameters->scrape_timeout = http.get_header_value(kScrapeTimeoutHeader);
    const auto request =
        ReadProbeRequest(*parameters, settings->config, settings->credentials, &refusal);
    if (!request) return Refused(e, target, refusal, answer);

    // Counted from the arrival, not from now, so time spent queued uses up the probe's time: with
    // 9.5 s allowed and 3 s in the queue, 6.5 s remain.
    const auto deadline = arrival + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(request->seconds));
    ProbeResult result;
    if (context.no_probe_thread || Clock::now() >= deadline) {
        // Answered at once: waiting for a thread would only answer late.
        result.no_slot = true;
        // No call was made, but the result still carries one failed entry that states why.
        result.calls.push_back({"IsDevice", false, 0, "no thread free for the probe: not made"});
        result.seconds = std::chrono::duration<double>(Clock::now() - arrival).count();
    } else {
        result = e.prober.Probe(request->login, *request->module, arrival, deadline);
    }
    const std::string_view outcome = OutcomeName(result);
    e.metrics.RecordProbe(outcome, result.seconds);
    // A failed probe is logged, yet its answer keeps the normal status and carries the result;
    // only a refused request gets a 400.
    if (!result.success()) {
        Log(LogLevel::Warn, "probe failed",
            {{"target", target},
             {"module", request->module->name},
             {"outcome", std::string(outcome)},
             {"duration_seconds", Seconds(result.seconds)}});
    }
    if (request->debug) {
        answer.set_content(RenderProbeDebug(result, *request->module, target, request->seconds),
                           kPlainText);
    } else {
        answer.set_content(RenderProbe(result, *request->module), kExpositionType);
    }
}

// The reload runs on the answering thread, so the client learns the outcome from the status.
void AnswerReload(const Exporter& e, const httplib::Request&, httplib::Response& answer) {
    if (e.reload()) {
        answer.set_content("configuration reloaded\n", kPlainText);
    } else {
        // The problems name files and lines; they go to the exporter's log,
        // not to whoever asked.
        answer.status = 500;
        answer.set_content(
            "failed to reload the configuration: the old one stays in use; the exporter's log "
            "says why\n",
            kPlainText);
    }
}

using Handler = void (*)(const Exporter&, const httplib::Request&, httplib::Response&);

struct Route {
    const char* path;
    const char* methods;  // for the Allow header
    Handler handler;
};

// Compares whole entries of the list, so "GE" does not match "GET". For "GET, HEAD" the first
// entry spans 0 to 3 and the second starts at 5; there find returns npos, which min cuts to the
// length 9, and the next start, 11, ends the loop.
bool Allows(const Route& route, const std::string& method) {
    const std::string_view methods = route.methods;
    for (size_t at = 0; at < methods.size();) {
        const size_t end = std::min(methods.find(", ", at), methods.size());
        if (methods.substr(at, end - at) == method) return true;
        at = end + 2;
    }
    return false;
}

// The paths are compared exactly, so "/" stands for the landing page alone and not as a prefix of
// the others.
constexpr Route kRoutes[] = {
    // A HEAD of /probe would probe the router as a GET does.
    {"/probe", "GET", AnswerProbe},
    {"/metrics", "GET, HEAD",
     [](const Exporter& e, const httplib::Request&, httplib::Response& answer) {
         answer.set_content(e.metrics.Render(e.figures()), kExpositionType);
     }},
    {"/-/healthy", "GET, HEAD",
     [](const Exporter&, const httplib::Request&, httplib::Response& answer) {
         answer.set_content("wr745n-exporter is healthy.\n", kPlainText);
     }},
    {"/-/ready", "GET, HEAD",
     [](const Exporter&, const httplib::Request&, httplib::Response& answer) {
         answer.set_content("wr745n-exporter is ready.\n", kPlainText);
     }},
    {"/-/reload", "POST, PUT", AnswerReload},
    {"/", "GET, HEAD",
     [](const Exporter& e, const httplib::Request&, httplib::Response& answer) {
         answer.set_content(LandingPage(e.settings.Get()->config, e.version),
                            "text/html; charset=utf-8");
     }},
};

}  // namespace

// The handler keeps a pointer to `exporter`, which must therefore outlive the engine's use.
void InstallHandlers(HttpEngine& engine, const Exporter& exporter) {
    // Routed by exact path before the library's own pattern matching, which
    // the fixed paths do not need.
    const Exporter* e = &exporter;
    engine.set_pre_routing_handler([e](const httplib::Request& request, httplib::Response& answer) {
        const std::shared_ptr<const Settings> settings = e->settings.Get();
        const BasicAuth& auth = settings->auth;
        // Checked before the routes, so with a login configured even the health paths and unknown
        // paths answer 401 without it.
        if (auth.Enabled() && !auth.Check(request.get_header_value("Authorization"))) {
            answer.status = 401;
            answer.set_header("WWW-Authenticate", "Basic realm=\"wr745n-exporter\"");
            answer.set_content("Unauthorized\n", kPlainText);
            return httplib::Server::HandlerResponse::Handled;
        }
        for (const auto& route : kRoutes) {
            if (request.path != route.path) continue;
            if (Allows(route, request.method)) {
                route.handler(*e, request, answer);
            } else {
                answer.status = 405;
                answer.set_header("Allow", route.methods);
            }
            // Handled is returned on the other ways out too, so the library does not go on to its
            // own routing.
            return httplib::Server::HandlerResponse::Handled;
        }
        answer.status = 404;
        answer.set_content("not found: see /\n", kPlainText);
        return httplib::Server::HandlerResponse::Handled;
    });
}

}  // namespace wr745n::exporter
