// A host: loads the plug-in, asks a router for its firmware version and,
// when the call fails, asks the router with the diagnosis library why.
//
//   WR745N_PASSWORD=... wr745n-example-host 192.168.1.1
#include <dlfcn.h>
#include <zolvex/wr745n.h>
#include <zolvex/wr745n_diagnosis.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return std::fprintf(stderr, "usage: WR745N_PASSWORD=... %s ADDRESS\n", argv[0]), 2;
    void* module = dlopen(ZOLVEX_WR745N_MODULE, RTLD_NOW);
    if (module == nullptr) return std::fprintf(stderr, "%s\n", dlerror()), 3;
    auto get_firmware =
        reinterpret_cast<GetSoftwareVersion_fn>(dlsym(module, "GetSoftwareVersion"));
    const char* password = std::getenv("WR745N_PASSWORD");
    const std::string address = argv[1], user = "admin", secret = password ? password : "";
    std::string firmware;
    if (get_firmware(address, user, secret, &firmware) == 0) {
        std::printf("firmware: %s\n", firmware.c_str());
        return 0;
    }
    // -1 tells only that the call failed; one request of the diagnosis tells why.
    const zolvex::wr745n::RouterDiagnosis why =
        zolvex::wr745n::DiagnoseRouter(address, user, secret);
    const std::string state(zolvex::wr745n::RouterStateName(why.state));
    std::fprintf(stderr, "GetSoftwareVersion failed: %s\n", state.c_str());
    return 1;
}
