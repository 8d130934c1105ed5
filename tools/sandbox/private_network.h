// Puts the calling process into a network namespace of its own, with only
// the loopback interface, brought up. Works without root: a user namespace
// maps the caller to root inside it, which may then bind port 80 on
// 127.0.0.0/8. Nothing sent there can leave the machine.
#pragma once

#include <string>

namespace wr745n::sandbox {

// Must be called while the process is still single-threaded. Returns false
// with a reason in *error when the kernel refuses. Calling it again inside the
// namespace it made does nothing.
bool EnterPrivateNetwork(std::string* error);

// Tells a program that this process is in the private network already, so
// that its own EnterPrivateNetwork() does nothing: for a process forked
// inside the namespace before it runs a program there.
void MarkPrivateNetwork();

}  // namespace wr745n::sandbox
