// A directory of the test's own under /tmp, removed with everything in it
// at the end of its scope; files written into it are the owner's alone.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace wr745n::exporter_testing {

class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/wr745n-exporter-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

    std::string Write(const std::string& name, const std::string& content,
                      mode_t mode = 0600) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        chmod(file.c_str(), mode);
        return file;
    }

private:
    std::string path_;
};

}  // namespace wr745n::exporter_testing
