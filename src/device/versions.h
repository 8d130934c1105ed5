// Firmware and hardware version, as the status page shows them; nullopt when
// the page cannot be read or lacks the status array.
#pragma once

#include <optional>
#include <string>

#include "frame/credentials.h"

namespace wr745n::device {

std::optional<std::string> ReadFirmwareVersion(const Credentials& credentials);
std::optional<std::string> ReadHardwareVersion(const Credentials& credentials);

}  // namespace wr745n::device
