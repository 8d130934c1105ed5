// Commands on the router as a whole. Each is true when the router answered
// its request with status 200.
#pragma once

#include "frame/credentials.h"

namespace wr745n::device {

bool RebootDevice(const Credentials& credentials);
bool ManagementDevice(const Credentials& credentials);  // restore factory settings

}  // namespace wr745n::device
