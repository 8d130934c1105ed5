#include "host/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace wr745n::host {

namespace {

constexpr const char* kModuleFile = "Zolvex_WR745N.so";

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

bool Resolve(void* handle, Module* module, std::string* error) {
#define WR745NCTL_RESOLVE(name) \
    module->name = reinterpret_cast<name##_fn>(dlsym(handle, #name)); \
    if (module->name == nullptr) { \
        *error = "the module lacks the export " #name "; it is not this plug-in"; \
        return false; \
    }
    ZOLVEX_WR745N_EXPORT_NAMES(WR745NCTL_RESOLVE)
#undef WR745NCTL_RESOLVE
    return true;
}

bool LoadFile(const std::string& path, Module* module, std::string* error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "dlopen failed";
        return false;
    }
    if (!Resolve(handle, module, error)) {
        dlclose(handle);
        return false;
    }
    module->path = path;
    return true;
}

}  // namespace

std::vector<std::string> ModuleCandidates() {
    std::vector<std::string> candidates;
    const auto here = ProgramDirectory();
    if (!here.empty()) {
        candidates.push_back((here / kModuleFile).string());
        // In a build tree the program sits in <build>/tools/wr745nctl and the
        // module at <build>; the CMake cache marks such a tree.
        const auto build_root = here.parent_path().parent_path();
        std::error_code ignored;
        if (std::filesystem::exists(build_root / "CMakeCache.txt", ignored)) {
            candidates.push_back((build_root / kModuleFile).string());
        }
        // An installed tree that was moved keeps bin/ and lib/zolvex/ side by side.
        candidates.push_back((here.parent_path() / "lib" / "zolvex" / kModuleFile).string());
    }
    const std::string installed = WR745N_INSTALLED_MODULE;
    bool known = false;
    for (const auto& candidate : candidates) known = known || candidate == installed;
    if (!known) candidates.push_back(installed);
    return candidates;
}

bool LoadModule(const std::string& explicit_path, Module* module, std::string* error) {
    if (!explicit_path.empty()) {
        if (LoadFile(explicit_path, module, error)) return true;
        *error = "cannot load the module " + explicit_path + ": " + *error;
        return false;
    }
    std::string tried;
    for (const auto& candidate : ModuleCandidates()) {
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored)) {
            tried += (tried.empty() ? "" : ", ") + candidate;
            continue;
        }
        // A file that exists but does not load is reported as it is: loading
        // some other file behind the user's back would hide the problem.
        if (LoadFile(candidate, module, error)) return true;
        *error = "cannot load the module " + candidate + ": " + *error;
        return false;
    }
    *error = "cannot find the module " + std::string(kModuleFile) + " (looked for " + tried +
             "); give its path with --module PATH";
    return false;
}

}  // namespace wr745n::host
