// What the command table names for each command: the readers of its
// arguments, its handler and, for a change, its dry-run describer.
#pragma once

#include <span>
#include <string>

#include "commands/change_description.h"
#include "commands/command.h"

namespace wr745n::ctl {

// Argument readers (arguments.cpp).
void ReadNetworkName(std::span<const std::string> arguments, Invocation& invocation);
// ParseInvocation runs a command's reader only after the number of arguments has matched the
// entry's argument_count, so a reader may index its span up to that count. With --values the
// reader is not run there, because the arguments come from each router's row.
void ReadChannel(std::span<const std::string> arguments, Invocation& invocation);
void ReadSecurityMode(std::span<const std::string> arguments, Invocation& invocation);
void AskForNewKey(std::span<const std::string> arguments, Invocation& invocation);
void ReadConnectionType(std::span<const std::string> arguments, Invocation& invocation);
void ReadAccount(std::span<const std::string> arguments, Invocation& invocation);
// RunRestore and DescribeRestore dereference invocation.backup without a check, so it must be
// filled before either of them runs.
void ReadBackup(std::span<const std::string> arguments, Invocation& invocation);

// Detect, info, reboot, factory-reset (device_commands.cpp) and what the
// changes would send (device_changes.cpp).
CommandResult RunDetect(const Invocation&, const CommandContext&);
CommandResult RunInfo(const Invocation&, const CommandContext&);
// This and RunInfoHardware each make a single read and skip the model check that RunInfo makes
// first.
CommandResult RunInfoFirmware(const Invocation&, const CommandContext&);
CommandResult RunInfoHardware(const Invocation&, const CommandContext&);
// Success here and in RunFactoryReset means only that the request was taken. Following the router
// through its restart is the work of AwaitRestart.
CommandResult RunReboot(const Invocation&, const CommandContext&);
CommandResult RunFactoryReset(const Invocation&, const CommandContext&);
// These two return a fixed description and use neither parameter; they keep the signature the
// describers share.
ChangeDescription DescribeReboot(const Invocation&, const CommandContext&);
ChangeDescription DescribeFactoryReset(const Invocation&, const CommandContext&);

// Wifi and its changes (wireless_commands.cpp, wireless_changes.cpp).
CommandResult RunWifi(const Invocation&, const CommandContext&);
CommandResult RunWifiOn(const Invocation&, const CommandContext&);
CommandResult RunWifiOff(const Invocation&, const CommandContext&);
CommandResult RunWifiName(const Invocation&, const CommandContext&);
CommandResult RunWifiChannel(const Invocation&, const CommandContext&);
CommandResult RunWifiSecurity(const Invocation&, const CommandContext&);
CommandResult RunWifiKey(const Invocation&, const CommandContext&);
// One describer for each wifi change. RunWifi has none, since ParseInvocation refuses --dry-run
// for a command that does not change the router.
ChangeDescription DescribeWifiOn(const Invocation&, const CommandContext&);
ChangeDescription DescribeWifiOff(const Invocation&, const CommandContext&);
ChangeDescription DescribeWifiName(const Invocation&, const CommandContext&);
ChangeDescription DescribeWifiChannel(const Invocation&, const CommandContext&);
ChangeDescription DescribeWifiSecurity(const Invocation&, const CommandContext&);
ChangeDescription DescribeWifiKey(const Invocation&, const CommandContext&);

// Wan and its changes (wan_commands.cpp, wan_changes.cpp).
CommandResult RunWan(const Invocation&, const CommandContext&);
CommandResult RunWanType(const Invocation&, const CommandContext&);
CommandResult RunWanAccount(const Invocation&, const CommandContext&);
ChangeDescription DescribeWanType(const Invocation&, const CommandContext&);
ChangeDescription DescribeWanAccount(const Invocation&, const CommandContext&);

// Hosts and log (clients_commands.cpp).
CommandResult RunHosts(const Invocation&, const CommandContext&);
CommandResult RunLog(const Invocation&, const CommandContext&);

// Backup and restore (backup_command.cpp, restore_command.cpp).
CommandResult RunBackup(const Invocation&, const CommandContext&);
// Records its progress in the context's change log when that log came from MakeRestoreLog, and in
// a local record otherwise.
CommandResult RunRestore(const Invocation&, const CommandContext&);
// Unlike the reboot describer, this one reads the router to make its plan, so it can fail and then
// returns a failed step and a diagnosis instead of a table.
ChangeDescription DescribeRestore(const Invocation&, const CommandContext&);
// Handed out as the base type; RunRestore recovers the concrete log with a dynamic_cast. A restore
// run without this log still works, but a stop then has no record to tell from.
std::shared_ptr<ChangeLog> MakeRestoreLog();

}  // namespace wr745n::ctl
