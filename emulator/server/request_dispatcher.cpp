/*
 * Takes each request through a fixed series of steps, the first that applies giving the answer:
 * restart, latency, random failure, fault, method, login, form, page. Handle() logs the request
 * before Answer() runs and fills in the status afterwards. Workers share the routers, so router
 * state is touched only under the router's mutex, which is released before any waiting, drawing or
 * restarting.
 */
#include "request_dispatcher.h"

#include "basic_auth.h"
#include "fault_responder.h"
#include "html_page.h"
#include "page_table.h"
#include "raw_request.h"

namespace wr745n::emulator {
namespace {

void AnswerPlain(httplib::Response& response, int status, std::string_view title) {
    response.status = status;
    response.set_content("<html><head><title>" + std::string(title) + "</title></head><body><h1>" +
                             std::string(title) + "</h1></body></html>\n",
                         "text/html");
}

// The most specific entry wins: the path's own, then "*", then the one under the empty key. The
// fault is returned as a copy, because the map may change once the lock is released.
std::optional<Fault> FaultFor(const Router& router, std::string_view path) {
    std::lock_guard lock(router.mutex);
    for (std::string_view key : {path, std::string_view{"*"}, std::string_view{}}) {
        auto it = router.faults.find(key);
        if (it != router.faults.end()) return it->second;
    }
    return std::nullopt;
}

}  // namespace

RequestDispatcher::RequestDispatcher(const EmulatorOptions& options, RequestLog& log,
                                     TrafficMonitor& traffic, const StopSignal& stop,
                                     ListenerSet& listeners)
    : options_(options), log_(log), traffic_(traffic), stop_(stop), listeners_(listeners) {}

std::optional<std::string> RequestDispatcher::PageFor(const Router& router, std::string_view path) {
    RouterState state;
    bool utf8;
    {
        // The state is copied under the lock and drawn outside it, so a slow page does not hold up
        // other requests to the router. An override is returned as stored, without the UTF-8
        // conversion, and also serves paths that the page table lacks.
        std::lock_guard lock(router.mutex);
        auto override_it = router.overrides.find(path);
        if (override_it != router.overrides.end()) return override_it->second;
        state = router.state;
        utf8 = router.utf8_pages.contains(path);
    }
    const RouterPage* page = FindRouterPage(path);
    if (!page) return std::nullopt;
    std::string text = page->render(state);
    return utf8 ? ToUtf8Page(text) : text;
}

void RequestDispatcher::Handle(Connection& connection, const httplib::Request& request,
                               httplib::Response& response) {
    RawRequest raw = ParseRawRequest(connection.stream.Captured());
    if (options_.on_request_line) options_.on_request_line(raw.request_line);
    // The status is 0 until the answer is known, and stays 0 for a request that was hung up on.
    auto ticket = log_.Add(
        RecordedRequest{connection.router.address, raw.method, raw.target, raw.header_lines, 0});
    traffic_.RequestArrived();
    int status = Answer(connection, raw, request, response);
    log_.SetStatus(ticket, status);
    traffic_.RequestAnswered();
}

void RequestDispatcher::Refused(Connection& connection) {
    if (!options_.on_request_line) return;
    // A blank line left over behind a refused request is no request.
    const RawRequest raw = ParseRawRequest(connection.stream.Captured());
    if (!raw.request_line.empty()) options_.on_request_line(raw.request_line);
}

bool RequestDispatcher::RandomFailure() {
    if (options_.failure_rate <= 0.0) return false;
    // The generator is shared by all workers and changes with every draw, hence its own mutex.
    // Draws lie from 0 up to but not including 1, so a rate of 0.25 fails about one request in
    // four.
    std::lock_guard lock(random_mutex_);
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.failure_rate;
}

int RequestDispatcher::Answer(Connection& connection, const RawRequest& raw,
                              const httplib::Request& request, httplib::Response& response) {
    Router& router = connection.router;
    // httplib still writes a response once the handler returns, so closing alone would not keep
    // the client from seeing one; the stream has to drop the writes too.
    auto hang_up = [&] {
        connection.stream.SwallowWrites();
        connection.close_after = true;
        return 0;
    };

    std::chrono::steady_clock::time_point restarting_until;
    {
        std::lock_guard lock(router.mutex);
        restarting_until = router.restarting_until;
    }
    if (std::chrono::steady_clock::now() < restarting_until) {
        // A connection kept open across the restart: a booting router does
        // not answer it, or answers slowly.
        if (!options_.reboot_slow || !stop_.SleepFor(options_.reboot_slow_latency))
            return hang_up();
    }
    if (options_.latency.count() > 0 && !stop_.SleepFor(options_.latency)) return hang_up();
    if (RandomFailure()) {
        AnswerPlain(response, 500, "500 Internal Server Error");
        return 500;
    }

    std::string_view path = raw.Path();
    auto fault = FaultFor(router, path);
    // Faults that replace the answer act here, before the method and login checks, so they also
    // hit clients without a password. Those that alter a normal answer wait until the page is
    // ready.
    if (fault && !AltersNormalAnswer(fault->kind)) {
        std::string page;
        // Only these kinds need the page's text; a path without a page gives them an empty one.
        if (fault->kind == Fault::Kind::ResetMidBody || fault->kind == Fault::Kind::StallMidBody ||
            fault->kind == Fault::Kind::SlowStatusLine) {
            page = PageFor(router, path).value_or(std::string{});
        }
        return AnswerWithFault(*fault, connection, response, page, stop_);
    }

    if (request.method != "GET") {
        connection.close_after = true;  // a body, if any, was not read
        response.set_header("Allow", "GET");
        AnswerPlain(response, 405, "405 Method Not Allowed");
        return 405;
    }
    if (!BasicAuthMatches(request.get_header_value("Authorization"), options_.user,
                          options_.password)) {
        response.set_header("WWW-Authenticate",
                            "Basic realm=\"" + router.factory_state.model + "\"");
        AnswerPlain(response, 401, "401 Unauthorized");
        return 401;
    }

    const RouterPage* page = FindRouterPage(path);
    // The form is applied before the page is drawn, so the answer already shows the new settings.
    // A refused form still gets the page with status 200; the refusal shows only in the log.
    if (page && page->form && raw.HasQuery()) ApplyForm(router, raw, connection);

    auto body = PageFor(router, path);
    if (!body) {
        AnswerPlain(response, 404, "404 Not Found");
        return 404;
    }
    if (fault) {
        AnswerAltered(*fault, std::move(*body), connection, response);
    } else {
        response.status = 200;
        response.set_content(std::move(*body), "text/html");
    }
    return 200;
}

void RequestDispatcher::ApplyForm(Router& router, const RawRequest& raw, Connection& connection) {
    const RouterPage* page = FindRouterPage(raw.Path());
    FormFields fields(raw.Query());
    std::optional<FormOutcome> outcome;
    {
        std::lock_guard lock(router.mutex);
        // The form works on a copy, so a refused one leaves the router untouched even if it had
        // already changed some fields. Holding the lock from this copy until it is stored keeps
        // two simultaneous forms from undoing each other.
        RouterState changed = router.state;
        outcome = page->form(fields, changed);
        if (outcome) {
            if (outcome->effect == FormOutcome::Effect::FactoryReset) {
                // This discards whatever the form wrote to the copy, along with the log so far.
                // The new entry is added afterwards and therefore survives the reset.
                changed = router.factory_state;
                ++router.factory_resets;
            } else if (outcome->effect == FormOutcome::Effect::Reboot) {
                ++router.reboots;
            }
            changed.log.push_back(outcome->log_entry);
            router.state = std::move(changed);
        }
    }
    if (!outcome) {
        log_.AddMalformed(raw.target + ": " + fields.Problem().value_or("refused"));
        return;
    }
    // Restart() locks the router's mutex itself, so it must be called after the block above has
    // released it.
    if (outcome->effect != FormOutcome::Effect::None) Restart(router, connection);
}

void RequestDispatcher::Restart(Router& router, Connection& connection) {
    if (options_.reboot_downtime.count() <= 0) return;
    auto until = std::chrono::steady_clock::now() + options_.reboot_downtime;
    {
        std::lock_guard lock(router.mutex);
        router.restarting_until = until;
    }
    // In slow mode the router keeps accepting and only answers late. Otherwise its socket is taken
    // down, and this connection ends after the current answer, so the client still receives the
    // page for the request that caused the restart.
    if (!options_.reboot_slow) {
        listeners_.TakeDown(router.index, until);
        connection.close_after = true;
    }
}

}  // namespace wr745n::emulator
