// Identifies the module file without loading it: `strings Zolvex_WR745N.so`
// shows this line, with the version the public header gives hosts.
#include <zolvex/wr745n_version.h>

extern "C" __attribute__((used, visibility("hidden"))) const char wr745n_module_ident[] =
    "@(#) Zolvex_WR745N " ZOLVEX_WR745N_VERSION " TL-WR745N management plug-in";
