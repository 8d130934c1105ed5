// Commands on the router as a whole. Each is true when the router answered
// its request with status 200.
#pragma once

#include "frame/credentials.h"

namespace wr745n::device {

bool Reboot(const Credentials& credentials);
bool RestoreFactorySettings(const Credentials& credentials);

// Ends a change that the router applies on restart: reboots it whatever the
// change gave, and gives back `change_sent`; the reboot's own result does
// not count.
bool RebootAfter(const Credentials& credentials, bool change_sent);

}  // namespace wr745n::device
