/*
 * Joins the emulator's parts behind one public object. Start opens a listening socket for each
 * router and starts the pool, whose workers pass each connection, with its router's index, to the
 * server; the server reaches the dispatcher through callbacks. Stop takes this down again but
 * keeps the routers, their settings and the log, so Start can follow once more. Methods that read
 * or change a router's state, counters, faults or overrides hold that router's mutex meanwhile, as
 * workers may be serving it.
 */
#include "wr745n_emulator/emulator.h"

#include <stdexcept>

#include "listener_set.h"
#include "request_dispatcher.h"
#include "request_log.h"
#include "router.h"
#include "router_server.h"
#include "stop_signal.h"
#include "traffic_monitor.h"
#include "worker_pool.h"

namespace wr745n::emulator {
namespace {

// Enough workers for a thousand answers held back at once, each holding
// its connection; the pool only grows to what the load needs.
constexpr size_t kMaxWorkers = 2048;

// Faults for every path are kept under the empty path.
std::string FaultKey(const std::string& path) { return path == "*" ? std::string{} : path; }

}  // namespace

// Members are built in the order declared below, not in that of the initializer list: the options
// come first because the log and the dispatcher are built from them, and the dispatcher comes
// after the parts it is handed. The callbacks capture `this`, so an Impl must stay at one address,
// which Emulator's unique_ptr sees to.
struct Emulator::Impl {
    explicit Impl(EmulatorOptions options_)
        : options(std::move(options_)),
          log(options.max_recorded_requests),
          dispatcher(options, log, traffic, stop, listeners),
          server(
              stop,
              [this](Connection& connection, const httplib::Request& request,
                     httplib::Response& response) {
                  dispatcher.Handle(connection, request, response);
              },
              [this](const std::string& address) { return FindRouter(address); },
              [this](Connection& connection) { dispatcher.Refused(connection); }),
          pool(listeners, kMaxWorkers) {
        // A router's index is its position in `routers`. Start hands the addresses to the
        // listeners in the same order, so the index that comes with a connection finds the right
        // router.
        for (const auto& router : options.routers)
            routers.push_back(std::make_unique<Router>(routers.size(), router));
    }

    // An empty address means the first router. Gives nullptr for an unknown address or when there
    // are no routers; of two routers with the same address, the first is found.
    Router* FindRouter(const std::string& address) const {
        if (address.empty()) return routers.empty() ? nullptr : routers.front().get();
        for (const auto& router : routers) {
            if (router->address == address) return router.get();
        }
        return nullptr;
    }

    // Throws rather than returning nullptr, so its callers need no check. The reference stays
    // valid for the life of the Impl, because `routers` is filled only in the constructor.
    Router& RouterAt(const std::string& address) const {
        Router* router = FindRouter(address);
        if (!router) throw std::out_of_range("no router at address \"" + address + "\"");
        return *router;
    }

    EmulatorOptions options;
    std::vector<std::unique_ptr<Router>> routers;
    StopSignal stop;
    RequestLog log;
    TrafficMonitor traffic;
    ListenerSet listeners;
    RequestDispatcher dispatcher;
    RouterServer server;
    WorkerPool pool;
    bool running = false;
};

Emulator::Emulator(EmulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Emulator::~Emulator() { Stop(); }

bool Emulator::Start(std::string* error) {
    // A second Start is a success that changes nothing.
    if (impl_->running) return true;
    std::vector<std::string> addresses;
    for (const auto& router : impl_->routers) addresses.push_back(router->address);
    // Stop leaves the signal raised; without this, the waits of a restarted emulator would end at
    // once.
    impl_->stop.Reset();
    // On failure Open has closed whatever it opened, and `running` is still false, so Start may be
    // tried again.
    if (!impl_->listeners.Open(addresses, impl_->options.port, kMaxWorkers, error)) return false;
    impl_->listeners.Run();
    impl_->pool.Start([impl = impl_.get()](size_t index, int fd) {
        impl->traffic.ConnectionOpened();
        impl->server.ServeConnection(fd, *impl->routers[index]);
        impl->traffic.ConnectionClosed();
    });
    impl_->running = true;
    return true;
}

// The order matters. The raised signal ends the waits of busy workers, StopAccepting wakes those
// blocked in Accept, and Join waits for them all; only then may Close drop the sockets and
// listeners they were using.
void Emulator::Stop() {
    if (!impl_->running) return;
    impl_->stop.Raise();
    impl_->listeners.StopAccepting();
    impl_->pool.Join();
    impl_->listeners.Close();
    impl_->running = false;
}

// With port 0 in the options the system picks one as the sockets open, so the real number is known
// only while running.
int Emulator::Port() const {
    return impl_->running ? impl_->listeners.Port() : impl_->options.port;
}

// The copy is made under the lock, so it is a consistent snapshot that later changes do not touch.
RouterState Emulator::State(const std::string& address) const {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    return router.state;
}

void Emulator::SetState(const RouterState& state, const std::string& address) {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    router.state = state;
}

// `change` runs with the router's mutex held: its edits appear as one step to others that take the
// lock, and they wait until it returns.
void Emulator::Mutate(const std::function<void(RouterState&)>& change, const std::string& address) {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    change(router.state);
}

void Emulator::OverridePage(const std::string& path, std::string body, const std::string& address) {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    router.overrides[path] = std::move(body);
}

void Emulator::SetFault(const std::string& path, Fault fault, const std::string& address) {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    // One fault is kept per path; setting another replaces it.
    router.faults[FaultKey(path)] = fault;
}

// Locks one router at a time, so for a moment some routers have the fault and others do not yet.
void Emulator::SetFaultOnEveryRouter(const std::string& path, Fault fault) {
    for (const auto& router : impl_->routers) {
        std::lock_guard lock(router->mutex);
        router->faults[FaultKey(path)] = fault;
    }
}

// Page overrides go as well, while the routers' state and the UTF-8 page choices stay.
void Emulator::ClearFaults() {
    for (const auto& router : impl_->routers) {
        std::lock_guard lock(router->mutex);
        router->faults.clear();
        router->overrides.clear();
    }
}

void Emulator::SetPageUtf8(const std::string& path, bool utf8, const std::string& address) {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    if (utf8) {
        router.utf8_pages.insert(path);
    } else {
        router.utf8_pages.erase(path);
    }
}

std::vector<RecordedRequest> Emulator::Requests() const { return impl_->log.Requests(); }

// The traffic figures are reset with the log, so that both start over together.
void Emulator::ClearRequests() {
    impl_->log.Clear();
    impl_->traffic.Reset();
}

std::vector<std::string> Emulator::MalformedRequests() const { return impl_->log.Malformed(); }

int Emulator::RebootCount(const std::string& address) const {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    return router.reboots;
}

int Emulator::FactoryResetCount(const std::string& address) const {
    Router& router = impl_->RouterAt(address);
    std::lock_guard lock(router.mutex);
    return router.factory_resets;
}

size_t Emulator::RequestsArrived() const { return impl_->traffic.Arrived(); }

bool Emulator::WaitForRequests(size_t count, std::chrono::milliseconds bound) const {
    return impl_->traffic.WaitForArrivals(count, bound);
}

size_t Emulator::PeakConcurrentRequests() const { return impl_->traffic.PeakInFlight(); }

bool Emulator::WaitUntilIdle(std::chrono::milliseconds bound) const {
    return impl_->traffic.WaitUntilNoConnection(bound);
}

// An unknown address throws before any waiting. While the emulator is not started there are no
// listeners, so the call waits out `bound` and returns false.
bool Emulator::WaitUntilServing(std::chrono::milliseconds bound, const std::string& address) const {
    return impl_->listeners.WaitUntilListening(impl_->RouterAt(address).index, bound);
}

std::optional<std::string> Emulator::RenderPage(const std::string& path,
                                                const std::string& address) const {
    return RequestDispatcher::PageFor(impl_->RouterAt(address), path);
}

}  // namespace wr745n::emulator
