// The tool from its command line to its exit status.
#pragma once

namespace wr745n::ctl {

// Reads the command line and the configuration file, and runs the command
// on one router or the fleet, or shows the help or the version asked for.
// A usage error is one message with the help to see, and exit status 2.
int Main(int argc, char** argv);

}  // namespace wr745n::ctl
