// The hosts holding a DHCP lease, and which of them are wireless.
#pragma once

#include <string_view>
#include <vector>

#include "frame/credentials.h"
#include "zolvex/wr745n.h"

namespace wr745n::clients {

int GetHostList(const Credentials& credentials, std::vector<HostInfo>* hosts);

// Appends one record per complete client entry of the list page, in the
// router's order. False when the page lacks the client array.
bool AppendHostRecords(std::string_view list_page, std::string_view station_page,
                       std::vector<HostInfo>* hosts);

}  // namespace wr745n::clients
