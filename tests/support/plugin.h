// Loads the built plug-in with dlopen() and resolves every export by name,
// exactly as a host does.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "zolvex/wr745n.h"

namespace wr745n::testing {

// One list of export names expands twice, first into a typed null pointer per name and then into
// its lookup, so the pointers hold until the destructor closes the library.
struct Plugin {
#define WR745N_PLUGIN_MEMBER(name) name##_fn name = nullptr;
    ZOLVEX_WR745N_EXPORT_NAMES(WR745N_PLUGIN_MEMBER)
#undef WR745N_PLUGIN_MEMBER

    void* handle = nullptr;

    explicit Plugin(const char* path = WR745N_MODULE_PATH) {
        // RTLD_NOW makes an unresolved function symbol fail here rather than at its first call.
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
#define WR745N_PLUGIN_RESOLVE(name) \
    name = reinterpret_cast<name##_fn>(dlsym(handle, #name)); \
    if (name == nullptr) throw std::runtime_error("missing export " #name);
        ZOLVEX_WR745N_EXPORT_NAMES(WR745N_PLUGIN_RESOLVE)
#undef WR745N_PLUGIN_RESOLVE
    }
    ~Plugin() {
        if (handle != nullptr) dlclose(handle);
    }
    // A copy would close the same handle twice.
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
};

}  // namespace wr745n::testing
