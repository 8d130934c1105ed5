// What a backup that reached its file reports, for the backup command and
// for a stopped run that finds the file in place.
#pragma once

#include <string>

#include "commands/command.h"

namespace wr745n::ctl {

CommandResult BackupWritten(const std::string& address, const std::string& path);

}  // namespace wr745n::ctl
