// Running one command against one router through the module's exports.
#pragma once

#include <string>

#include "command_table.h"
#include "module_loader.h"
#include "report.h"

namespace wr745nctl {

struct RouterLogin {
    std::string address;
    std::string user;
    std::string password;
};

struct CommandContext {
    const Module& module;
    RouterLogin login;
    bool show_secrets = false;
    std::string new_secret;  // GBK bytes, for commands that set one
};

struct CommandResult {
    bool ok = false;
    Report report;
    std::string failed_step;  // what could not be done, e.g. "reading the network name"
    std::string hint;         // the reason, when the command could tell it itself
};

CommandResult RunCommand(const Invocation& invocation, const CommandContext& context);

// One per command group.
CommandResult RunDeviceCommand(const Invocation& invocation, const CommandContext& context);
CommandResult RunWirelessCommand(const Invocation& invocation, const CommandContext& context);
CommandResult RunWanCommand(const Invocation& invocation, const CommandContext& context);
CommandResult RunClientsCommand(const Invocation& invocation, const CommandContext& context);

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
