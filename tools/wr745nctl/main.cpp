// wr745nctl: manages TL-WR745N routers through the plug-in, one router or a
// whole fleet at a time.
#include "cli/program.h"

int main(int argc, char** argv) { return wr745n::ctl::Main(argc, argv); }
