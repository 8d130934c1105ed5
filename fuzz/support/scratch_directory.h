// A directory of the fuzz target's own for the files its readers open:
// made by mkdtemp under $TMPDIR (or /tmp), removed with what it holds when
// the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/fuzz_check.h"

namespace wr745n::fuzz {

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name) {
        const char* base = std::getenv("TMPDIR");
        path_ =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/" + name + "-XXXXXX";
        FUZZ_CHECK(mkdtemp(path_.data()) != nullptr);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

    // `text` as the file `name` inside, made new each time: truncating a
    // file that holds data makes ext4 write it out first, a thousand times
    // slower.
    std::string Write(const std::string& name, std::string_view text) const {
        const std::string file = path_ + "/" + name;
        unlink(file.c_str());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::string path_;
};

}  // namespace wr745n::fuzz
