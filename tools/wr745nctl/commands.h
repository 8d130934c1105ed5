// Running one command against one router through the module's exports.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "command_table.h"
#include "host_library.h"
#include "report.h"

namespace wr745nctl {

struct CommandContext {
    const Module& module;
    RouterLogin login;
    bool show_secrets = false;
    std::string new_secret;  // GBK bytes, for commands that set one
    bool dry_run = false;    // describe the change instead of making it
    // Tells the operator what a long wait is for (reboot --wait); null: silent.
    std::function<void(const std::string& line)> note;
};

struct CommandResult {
    bool ok = false;
    Report report;
    std::string failed_step;  // what could not be done, e.g. "reading the network name"
    std::string hint;         // the reason, when the command could tell it itself
    // What went wrong, when the command knows it whole: the router is not
    // asked again.
    std::optional<Diagnosis> diagnosis;
    double seconds = 0;  // how long the command took
};

// Runs the command's handler from the command table, or for a dry run its
// description, and times it.
CommandResult RunCommand(const Invocation&, const CommandContext&);

// The handlers, one per command; the command table names them.
// Detect, info, reboot, factory-reset (device_commands.cpp).
CommandResult RunDetect(const Invocation&, const CommandContext&);
CommandResult RunInfo(const Invocation&, const CommandContext&);
CommandResult RunInfoFirmware(const Invocation&, const CommandContext&);
CommandResult RunInfoHardware(const Invocation&, const CommandContext&);
CommandResult RunReboot(const Invocation&, const CommandContext&);
CommandResult RunFactoryReset(const Invocation&, const CommandContext&);
// Wifi and its changes (wireless_commands.cpp).
CommandResult RunWifi(const Invocation&, const CommandContext&);
CommandResult RunWifiOn(const Invocation&, const CommandContext&);
CommandResult RunWifiOff(const Invocation&, const CommandContext&);
CommandResult RunWifiName(const Invocation&, const CommandContext&);
CommandResult RunWifiChannel(const Invocation&, const CommandContext&);
CommandResult RunWifiSecurity(const Invocation&, const CommandContext&);
CommandResult RunWifiKey(const Invocation&, const CommandContext&);
// Wan and its changes (wan_commands.cpp).
CommandResult RunWan(const Invocation&, const CommandContext&);
CommandResult RunWanType(const Invocation&, const CommandContext&);
CommandResult RunWanAccount(const Invocation&, const CommandContext&);
// Hosts and log (clients_commands.cpp).
CommandResult RunHosts(const Invocation&, const CommandContext&);
CommandResult RunLog(const Invocation&, const CommandContext&);

// Shared by the groups: a failed export ends the command at `step`.
inline CommandResult Failed(CommandResult result, std::string step, std::string hint = {}) {
    result.ok = false;
    result.failed_step = std::move(step);
    result.hint = std::move(hint);
    return result;
}

inline CommandResult Done(CommandResult result, std::string sentence = {}) {
    result.ok = true;
    result.report.done = std::move(sentence);
    return result;
}

}  // namespace wr745nctl
