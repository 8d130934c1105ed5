// The secrets a command sends: the administrator's password for every
// router and, for some changes, a new wireless key or PPPoE password.
// Shared by one-router and fleet mode.
#pragma once

#include <string>

#include "commands/command.h"
#include "core/options.h"

namespace wr745n::ctl {

// The administrator's password from --password-file, WR745N_PASSWORD or a
// prompt naming `whom`.
std::string ObtainAdminPassword(const CliOptions& options, const std::string& whom);

// The new wireless key or PPPoE password the invocation sends, converted to
// the router's code page and checked; empty when it sends none.
std::string ObtainNewSecret(const CliOptions& options, const Invocation& invocation);

// A new secret as ObtainNewSecret checks it, from wherever it came: the
// router's code page, not empty, a wireless key by the rule of its kind
// (or of either kind for `wifi key`), no control character.
std::string CheckNewSecret(const std::string& typed, const Invocation& invocation);

}  // namespace wr745n::ctl
