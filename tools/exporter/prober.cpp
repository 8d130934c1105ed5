#include "prober.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/vocabulary.h"
#include "host/connection_kind.h"

namespace wr745n::exporter {

namespace {

using Clock = CallPool::Clock;
using host::FailureKind;
using host::RouterLogin;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a probe's thread leaves behind as it goes, shared with the thread
// that answers, which takes what there is at the deadline even while a call
// still runs.
struct ProbeState {
    std::mutex mutex;
    ProbeResult result;
    std::string running;  // the call under way; empty between calls and while diagnosing
    Clock::time_point running_since;
    bool answered = false;  // the answer has gone: no further call
};

// The module's calls of one probe, one after another on the slot's thread.
class ProbeRun {
public:
    ProbeRun(const host::Module& module, RouterLogin login, Clock::time_point start,
             Clock::time_point deadline, std::shared_ptr<ProbeState> state)
        : module_(module),
          login_(std::move(login)),
          start_(start),
          deadline_(deadline),
          state_(std::move(state)) {}

    // Calls `query(module, login, &value)`; a value that comes back with 0
    // goes to `field` of the result (through `keep`, which may leave it
    // out). A failure is recorded and, the first time, diagnosed.
    template <typename T, typename Field, typename Ask, typename Keep>
    void Read(const char* name, Field ProbeResult::*field, Ask query, Keep keep, T initial = T{}) {
        T value = std::move(initial);
        if (!MakeCall(name, [&] { return query(module_, login_, &value); })) return;
        const std::lock_guard lock(state_->mutex);
        keep(&(state_->result.*field), std::move(value));
    }

    template <typename T, typename Ask>
    void Read(const char* name, std::optional<T> ProbeResult::*field, Ask query) {
        Read<T>(name, field, query,
                [](std::optional<T>* out, T value) { *out = std::move(value); });
    }

    // IsDevice answers through its boolean alone; a router that is not the
    // model (or not there) is asked nothing more.
    void Detect() {
        bool is_model = false;
        const bool answered = MakeCall("IsDevice", [&] {
            module_.IsDevice(login_.address, login_.user, login_.password, &is_model);
            return is_model ? 0 : -1;
        });
        const std::lock_guard lock(state_->mutex);
        if (answered || state_->result.failure) state_->result.up = is_model;
        if (!is_model) stopped_ = true;
    }

private:
    // Makes one call unless the probe is over; true when it returned 0.
    template <typename Make>
    bool MakeCall(const char* name, Make make) {
        if (Stopped()) return false;
        const auto asked = Clock::now();
        {
            const std::lock_guard lock(state_->mutex);
            state_->running = name;
            state_->running_since = asked;
        }
        const bool ok = make() == 0;
        {
            const std::lock_guard lock(state_->mutex);
            state_->running.clear();
            if (state_->answered) {
                stopped_ = true;
                return false;
            }
            state_->result.calls.push_back({name, ok, Since(asked), ""});
        }
        if (!ok) Diagnose(name);
        return ok;
    }

    bool Stopped() {
        if (!stopped_ && Clock::now() >= deadline_) stopped_ = true;
        return stopped_;
    }

    // One request of its own, on the same slot and within the same deadline
    // as the calls. The first failure's diagnosis is the outcome.
    void Diagnose(const char* call) {
        {
            const std::lock_guard lock(state_->mutex);
            if (state_->result.failure) return;
        }
        const host::Diagnosis diagnosis = host::DiagnoseFailure(login_, Since(start_), call, {});
        const std::lock_guard lock(state_->mutex);
        if (state_->answered) {
            stopped_ = true;
            return;
        }
        state_->result.failure = diagnosis.kind;
        state_->result.diagnosis = diagnosis.message;
        // Only a router that is there, takes the login and is the model is
        // asked further: the other calls would fail alike, or lock the
        // account out.
        if (diagnosis.kind != FailureKind::OperationFailed) stopped_ = true;
    }

    const host::Module& module_;
    const RouterLogin login_;
    const Clock::time_point start_;
    const Clock::time_point deadline_;
    const std::shared_ptr<ProbeState> state_;
    bool stopped_ = false;
};

// A query export as Read() calls it: the login, then one out-parameter.
template <typename T, typename Export>
auto Query(Export host::Module::*member) {
    return [member](const host::Module& m, const RouterLogin& l, T* out) {
        return (m.*member)(l.address, l.user, l.password, out);
    };
}

std::map<std::string, int> CountByConnection(const std::vector<HostInfo>& hosts) {
    // Every kind is counted, none found included.
    std::map<std::string, int> counts;
    for (const ConnectionKindEntry& kind : kConnectionKinds) counts[std::string(kind.name)] = 0;
    for (const auto& host : hosts) ++counts[host::ConnectionKindName(host.strType)];
    return counts;
}

void RunProbe(ProbeRun& run, const ProbeModule& module) {
    using R = ProbeResult;
    run.Detect();
    if (module.version_labels) {
        run.Read<std::string>("GetSoftwareVersion", &R::firmware,
                              Query<std::string>(&host::Module::GetSoftwareVersion));
        run.Read<std::string>("GetHardwareVersion", &R::hardware,
                              Query<std::string>(&host::Module::GetHardwareVersion));
    }
    run.Read<bool>("GetRouteWanStatus", &R::wan_link_up,
                   Query<bool>(&host::Module::GetRouteWanStatus));
    run.Read<int>("GetRouteDialMode", &R::wan_connection_type,
                  Query<int>(&host::Module::GetRouteDialMode));
    if (module.metrics != MetricSet::Full) return;
    run.Read<bool>("IsWifiEnable", &R::wifi_enabled, Query<bool>(&host::Module::IsWifiEnable));
    run.Read<int>("GetWifiChannel", &R::wifi_channel, Query<int>(&host::Module::GetWifiChannel));
    // The mode stays unwritten for a security type the module does not know.
    run.Read<int>(
        "GetWifiEncry", &R::wifi_security_mode, Query<int>(&host::Module::GetWifiEncry),
        [](std::optional<int>* out, int mode) {
            if (SecurityModeNumbered(mode)) *out = mode;
        },
        -1);
    if (module.network_name_label) {
        run.Read<std::string>("GetWifiSSID", &R::network_name,
                              Query<std::string>(&host::Module::GetWifiSSID));
    }
    run.Read<std::vector<HostInfo>>(
        "GetHostList", &R::hosts, Query<std::vector<HostInfo>>(&host::Module::GetHostList),
        [](std::optional<std::map<std::string, int>>* out, const std::vector<HostInfo>& hosts) {
            *out = CountByConnection(hosts);
        });
}

}  // namespace

ProbeResult Prober::Probe(const RouterLogin& login, const ProbeModule& module,
                          Clock::time_point start, Clock::time_point deadline) const {
    auto state = std::make_shared<ProbeState>();
    const host::Module* plugin = &module_;
    // A probe that waited for a slot past half its time is given up: the
    // router would get too little of it, and be blamed for the rest.
    const auto latest_start = start + (deadline - start) / 2;
    const CallPool::Wait wait = pool_.Run(
        [plugin, login, module, start, deadline, state] {
            ProbeRun run(*plugin, login, start, deadline, state);
            RunProbe(run, module);
        },
        latest_start, deadline);
    ProbeResult result;
    {
        const std::lock_guard lock(state->mutex);
        state->answered = true;
        result = state->result;
        if (wait == CallPool::Wait::NoSlot) {
            result.no_slot = true;
            result.calls.push_back(
                {"IsDevice", false, Since(start), "no call slot free in time: not made"});
        } else if (wait == CallPool::Wait::StillRunning) {
            result.timed_out = true;
            if (!result.up) result.up = false;  // too slow to count as there
            if (!state->running.empty()) {
                result.calls.push_back({state->running, false, Since(state->running_since),
                                        "still running at the deadline"});
            }
        }
    }
    result.seconds = Since(start);
    return result;
}

}  // namespace wr745n::exporter
