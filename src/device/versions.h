// Firmware and hardware version, as the status page shows them.
#pragma once

#include <string>

#include "frame/credentials.h"

namespace wr745n::device {

int GetSoftwareVersion(const Credentials& credentials, std::string* version);
int GetHardwareVersion(const Credentials& credentials, std::string* version);

}  // namespace wr745n::device
