// The hosts holding a DHCP lease, and which of them are wireless.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "frame/credentials.h"
#include "zolvex/wr745n.h"

namespace wr745n::clients {

// One record per client entry, in the router's order; nullopt when the list
// page cannot be read or lacks the client array.
std::optional<std::vector<HostInfo>> GetHostList(const Credentials& credentials);

// Appends one record per complete client entry of the list page, in the
// router's order. False when the page lacks the client array.
bool AppendHostRecords(std::string_view list_page, std::string_view station_page,
                       std::vector<HostInfo>* hosts);

}  // namespace wr745n::clients
