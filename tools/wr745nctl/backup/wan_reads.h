// The WAN reads that `wan` shows and that a dry run of `wan type` makes,
// as SetRouteDialMode makes them before it chooses a form.
#pragma once

#include "core/host_library.h"
#include "output/setting_fields.h"

namespace wr745n::ctl {

struct WanAddressQuery {
    GetRouteWanIp_fn Module::*read;
    FieldName name;
    const char* step;  // what failed when the read does
};

inline constexpr WanAddressQuery kWanAddressQueries[] = {
    {&Module::GetRouteWanIp, kWanIp, "reading the WAN IP address"},
    {&Module::GetRouteWanMask, kWanMask, "reading the subnet mask"},
    {&Module::GetRouteWanGateway, kWanGateway, "reading the gateway"},
};

}  // namespace wr745n::ctl
