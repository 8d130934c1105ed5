// Commands on the router as a whole.
#pragma once

#include "frame/credentials.h"

namespace wr745n::device {

int RebootDevice(const Credentials& credentials);
int ManagementDevice(const Credentials& credentials);  // restore factory settings

}  // namespace wr745n::device
