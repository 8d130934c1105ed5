#include "prober.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/connection_kind.h"

namespace wr745n::exporter {

namespace {

using Clock = CallPool::Clock;
using host::FailureKind;
using host::RouterLogin;

// What a call leaves behind; shared with the pool's thread, which may still
// write it after the probe has ended.
template <typename T>
struct Box {
    T value{};
    int result = -1;
};

class ProbeRun {
public:
    ProbeRun(const host::Module& module, CallPool& pool, const RouterLogin& login,
             Clock::time_point start, Clock::time_point deadline)
        : module_(module), pool_(pool), login_(login), start_(start), deadline_(deadline) {}

    // Calls `query(module, login, &value)` on the pool. The value when the
    // call returned 0 in time; nothing otherwise, and then the failure is
    // recorded and, the first time, diagnosed.
    template <typename T, typename Call>
    std::optional<T> Ask(const char* name, Call query, T initial = T{}) {
        if (stopped_) return std::nullopt;
        auto box = std::make_shared<Box<T>>();
        box->value = std::move(initial);
        const host::Module* module = &module_;
        const auto asked = Clock::now();
        const CallPool::Wait wait =
            pool_.Run([module, login = login_, box,
                       query] { box->result = query(*module, login, &box->value); },
                      deadline_, started_);
        if (wait != CallPool::Wait::NoSlot) started_ = true;
        const bool ok = wait == CallPool::Wait::Done && box->result == 0;
        result_.calls.push_back({name, ok, Since(asked), Note(wait)});
        if (wait != CallPool::Wait::Done) {
            EndAtTheDeadline(wait);
            return std::nullopt;
        }
        if (!ok) {
            Diagnose(name);
            return std::nullopt;
        }
        return std::move(box->value);
    }

    // IsDevice answers through its boolean alone.
    void Detect() {
        const auto is_model =
            Ask<bool>("IsDevice", [](const host::Module& m, const RouterLogin& l, bool* out) {
                m.IsDevice(l.address, l.user, l.password, out);
                return *out ? 0 : -1;
            });
        // Without a slot nothing is known of the router; otherwise a failed
        // detection was diagnosed, or ran out of time.
        if (!result_.no_slot) result_.up = is_model.value_or(false);
        if (!is_model.value_or(false)) stopped_ = true;
    }

    ProbeResult& result() { return result_; }

private:
    static double Since(Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    static std::string Note(CallPool::Wait wait) {
        switch (wait) {
            case CallPool::Wait::NoSlot:
                return "no call slot free before the deadline: not made";
            case CallPool::Wait::StillRunning:
                return "still running at the deadline";
            default:
                return "";
        }
    }

    // The deadline ends the probe, whatever an earlier failure was.
    void EndAtTheDeadline(CallPool::Wait wait) {
        (wait == CallPool::Wait::NoSlot ? result_.no_slot : result_.timed_out) = true;
        stopped_ = true;
    }

    // One request of its own, on the pool and within the deadline like any
    // call. The first failure's diagnosis is the outcome.
    void Diagnose(const char* call) {
        if (result_.failure) return;
        auto box = std::make_shared<host::Diagnosis>();
        const auto spent = Since(start_);
        const CallPool::Wait wait = pool_.Run(
            [login = login_, box, spent, step = std::string(call)] {
                *box = host::DiagnoseFailure(login, spent, step, {});
            },
            deadline_, true);
        if (wait != CallPool::Wait::Done) return EndAtTheDeadline(wait);
        result_.failure = box->kind;
        result_.diagnosis = box->message;
        // Only a router that is there, takes the login and is the model is
        // asked further: the other calls would fail alike, or lock the
        // account out.
        if (box->kind != FailureKind::OperationFailed) stopped_ = true;
    }

    const host::Module& module_;
    CallPool& pool_;
    const RouterLogin& login_;
    const Clock::time_point start_;
    const Clock::time_point deadline_;
    ProbeResult result_;
    bool started_ = false;  // a call of this probe got a slot
    bool stopped_ = false;
};

// A query export as Ask() calls it: the login, then one out-parameter.
template <typename T, typename Export>
auto Query(Export host::Module::*member) {
    return [member](const host::Module& m, const RouterLogin& l, T* out) {
        return (m.*member)(l.address, l.user, l.password, out);
    };
}

std::map<std::string, int> CountByConnection(const std::vector<HostInfo>& hosts) {
    std::map<std::string, int> counts = {{"wireless", 0}, {"unknown", 0}};
    for (const auto& host : hosts) ++counts[host::ConnectionKindName(host.strType)];
    return counts;
}

}  // namespace

ProbeResult Prober::Probe(const RouterLogin& login, const ProbeModule& module,
                          Clock::time_point start, Clock::time_point deadline) const {
    ProbeRun run(module_, pool_, login, start, deadline);
    run.Detect();
    ProbeResult& r = run.result();
    if (module.version_labels) {
        r.firmware = run.Ask<std::string>("GetSoftwareVersion",
                                          Query<std::string>(&host::Module::GetSoftwareVersion));
        r.hardware = run.Ask<std::string>("GetHardwareVersion",
                                          Query<std::string>(&host::Module::GetHardwareVersion));
    }
    r.wan_link_up =
        run.Ask<bool>("GetRouteWanStatus", Query<bool>(&host::Module::GetRouteWanStatus));
    r.wan_connection_type =
        run.Ask<int>("GetRouteDialMode", Query<int>(&host::Module::GetRouteDialMode));
    if (module.metrics == MetricSet::Full) {
        r.wifi_enabled = run.Ask<bool>("IsWifiEnable", Query<bool>(&host::Module::IsWifiEnable));
        r.wifi_channel = run.Ask<int>("GetWifiChannel", Query<int>(&host::Module::GetWifiChannel));
        // The mode stays unwritten for a security type the module does not know.
        const auto mode = run.Ask<int>("GetWifiEncry", Query<int>(&host::Module::GetWifiEncry), -1);
        if (mode && *mode >= 0) r.wifi_security_mode = mode;
        if (module.network_name_label)
            r.network_name =
                run.Ask<std::string>("GetWifiSSID", Query<std::string>(&host::Module::GetWifiSSID));
        if (const auto hosts = run.Ask<std::vector<HostInfo>>(
                "GetHostList", Query<std::vector<HostInfo>>(&host::Module::GetHostList)))
            r.hosts = CountByConnection(*hosts);
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return std::move(r);
}

}  // namespace wr745n::exporter
