// Runs a command so that nothing it starts outlives it: in a process (PID)
// namespace of its own, with a /proc of its own, under a small init that
// reaps every orphan. When the command exits, whatever it left running (an
// emulator started in the background, say) is asked to stop (SIGTERM), and
// after a grace period the kernel kills the rest with the namespace.
#pragma once

#include <optional>
#include <string>

namespace wr745n::sandbox {

// Must be called while the process is single-threaded, after
// EnterPrivateNetwork() (whose user namespace allows the new namespaces).
// Returns the command's wait status, or nothing with a reason in *error when
// the namespaces cannot be made. A command that cannot be run exits 127
// after a message on standard error.
//
// Signals sent to this process by another process (kill) go on to the
// command; those the terminal sends (Ctrl-C) reach the command directly,
// as it is in the terminal's process group, and are not sent twice.
std::optional<int> RunContained(char* const* argv, std::string* error);

}  // namespace wr745n::sandbox
