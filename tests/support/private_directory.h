// A directory of the test's own for the files it needs: made new by
// mkdtemp (mode 0700) under $TMPDIR, or /tmp when that is unset, and removed
// with everything in it at the end of its scope. Fixed names in a shared
// directory would collide between test processes that run side by side,
// between two runs at once and between users: a file that another user's run
// left behind cannot be written.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wr745n::testing {

// A new directory NAME-XXXXXX of the caller's alone; throws when it cannot be
// made.
inline std::string MakePrivateDirectory(std::string_view name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && base[0] != '\0') ? base : "/tmp";
    pattern += "/";
    pattern += name;
    pattern += "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a directory " + pattern + ": " +
                                 std::strerror(errno));
    }
    return pattern;
}

class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view name = "wr745n-test")
        : path_(MakePrivateDirectory(name)) {}
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

    // The path of `name` inside, not made.
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

    // Writes `content` to `name` inside, replacing what it held, readable by
    // the owner alone unless `mode` says otherwise; returns its path. The
    // file is made new: truncating one that holds data makes ext4 write it
    // out first, which a fuzz target that writes a file per input would
    // wait for a thousand times over.
    std::string Write(const std::string& name, std::string_view content, mode_t mode = 0600) const {
        const std::string file = PathOf(name);
        ::unlink(file.c_str());
        std::ofstream(file, std::ios::binary) << content;
        ::chmod(file.c_str(), mode);
        return file;
    }

private:
    std::string path_;
};

}  // namespace wr745n::testing
