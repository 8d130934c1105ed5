// What the seed writers share: one seed input written as a file of its
// target's folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace wr745n::fuzz {

// Writes `bytes` to DIR/NAME, making DIR; false when it cannot.
inline bool WriteSeed(const std::filesystem::path& dir, const std::string& name,
                      const std::string& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace wr745n::fuzz
