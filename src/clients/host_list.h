// The hosts holding a DHCP lease, and which of them are wireless.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "frame/credentials.h"
#include "zolvex/wr745n.h"

namespace wr745n::clients {

// No router lists more than a few thousand leases; a list page that would
// give more records than this is not a client list.
constexpr size_t kMaxHostRecords = 65536;

// One record per client entry, in the router's order; nullopt when the list
// page cannot be read, lacks the client array or holds too many entries.
std::optional<std::vector<HostInfo>> ReadAttachedHosts(const Credentials& credentials);

// Appends one record per complete client entry of the list page, in the
// router's order. False, appending nothing, when the page lacks the client
// array or its entries are more than kMaxHostRecords.
bool AppendHostRecords(std::string_view list_page, std::string_view station_page,
                       std::vector<HostInfo>* hosts);

}  // namespace wr745n::clients
