// A minimal host: loads the plug-in and asks a router for its firmware version.
#include <dlfcn.h>
#include <zolvex/wr745n.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2)
        return std::fprintf(stderr, "usage: WR745N_PASSWORD=... %s ADDRESS\n", argv[0]), 2;
    void* module = dlopen(ZOLVEX_WR745N_MODULE, RTLD_NOW);
    if (module == nullptr) return std::fprintf(stderr, "%s\n", dlerror()), 3;
    auto get_firmware =
        reinterpret_cast<GetSoftwareVersion_fn>(dlsym(module, "GetSoftwareVersion"));
    const char* password = std::getenv("WR745N_PASSWORD");
    std::string firmware;
    if (get_firmware(argv[1], "admin", password ? password : "", &firmware) != 0) return 1;
    std::printf("firmware: %s\n", firmware.c_str());
}
