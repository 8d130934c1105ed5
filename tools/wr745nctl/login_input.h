// What the user gives for a router: its address, the administrator's
// password and, for some changes, a new secret. Shared by one-router and
// fleet mode.
#pragma once

#include <string>

#include "cli_options.h"
#include "command_table.h"

namespace wr745nctl {

// Throws UsageError unless `address` is a host name or dotted IPv4 address:
// no URL punctuation, white space or control characters.
void CheckRouterAddress(const std::string& address);

// The administrator's password from --password-file, WR745N_PASSWORD or a
// prompt naming `whom`.
std::string ObtainAdminPassword(const CliOptions& options, const std::string& whom);

// The new wireless key or PPPoE password the invocation sends, converted to
// the router's code page and checked; empty when it sends none.
std::string ObtainNewSecret(const CliOptions& options, const Invocation& invocation);

// A new secret as ObtainNewSecret checks it, from wherever it came: the
// router's code page, not empty, a pre-shared key's length.
std::string CheckNewSecret(const std::string& typed, const Invocation& invocation);

}  // namespace wr745nctl
