// A probe: the module's calls for one router, one after another on one slot
// of the call pool, until the deadline. The first call is the detection;
// when it or a later call fails, one request of the diagnosis tells why, and
// a router that cannot be reached, refuses the login or is another model is
// asked nothing more. At the deadline the probe answers with what it has
// (the call under way then finishes on its slot, and no further call is
// made); a probe that found no free slot by then was never started.
#pragma once

#include <chrono>

#include "call_pool.h"
#include "exporter_config.h"
#include "host/module_loader.h"
#include "host/router_login.h"
#include "probe_result.h"

namespace wr745n::exporter {

class Prober {
public:
    Prober(const host::Module& module, CallPool& pool) : module_(module), pool_(pool) {}

    // `start`: when the request arrived, from which its time counts.
    ProbeResult Probe(const host::RouterLogin& login, const ProbeModule& module,
                      CallPool::Clock::time_point start,
                      CallPool::Clock::time_point deadline) const;

private:
    const host::Module& module_;
    CallPool& pool_;
};

}  // namespace wr745n::exporter
