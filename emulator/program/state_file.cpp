#include "state_file.h"

#include <cstdio>
#include <memory>

#include "wr745n_emulator/state_json.h"

namespace wr745n::emulator {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ReadStateFile(const std::string& path, RouterState* state, std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    // One byte past the limit tells a file that is too large, also a device
    // without end such as /dev/zero.
    std::string text(kMaxStateFileBytes + 1, '\0');
    const size_t size = file ? std::fread(text.data(), 1, text.size(), file.get()) : 0;
    if (!file || std::ferror(file.get())) {
        *error = "cannot read state file " + path;
        return false;
    }
    if (size > kMaxStateFileBytes) {
        *error = "state file " + path + " is larger than " +
                 std::to_string(kMaxStateFileBytes >> 20) + " MiB";
        return false;
    }
    text.resize(size);
    std::string problem;
    if (!ReadStateJson(text, *state, &problem)) {
        *error = "state file " + path + ": " + problem;
        return false;
    }
    return true;
}

}  // namespace wr745n::emulator
