// What the seed writers share: their command line (one output directory),
// each seed written as a file of its target's folder, and the count they
// print at the end.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace wr745n::fuzz {

// Writes the seeds under one directory, remembering how many it wrote and
// whether any could not be written.
class SeedWriter {
public:
    explicit SeedWriter(std::filesystem::path out) : out_(std::move(out)) {}

    // Writes `bytes` to OUT/TARGET/NAME, making the folder.
    void Write(const std::string& target, const std::string& name, const std::string& bytes) {
        const std::filesystem::path dir = out_ / target;
        std::filesystem::create_directories(dir);
        std::ofstream file(dir / name, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ok_ = static_cast<bool>(file) && ok_;
        ++written_;
    }

    const std::filesystem::path& Out() const { return out_; }
    std::size_t Written() const { return written_; }
    bool Ok() const { return ok_; }

private:
    std::filesystem::path out_;
    std::size_t written_ = 0;
    bool ok_ = true;
};

// The main() of a seed writer: `PROGRAM OUTPUT_DIR` hands a writer for
// OUTPUT_DIR to `write_seeds`, then prints "N <what> written to OUTPUT_DIR".
// Exit status 0, 1 when a seed could not be written, 2 on a wrong command line.
template <typename WriteSeeds>
int SeedMain(int argc, char** argv, const char* what, WriteSeeds write_seeds) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    SeedWriter writer(argv[1]);
    write_seeds(writer);
    std::printf("%zu %s written to %s\n", writer.Written(), what, writer.Out().c_str());
    return writer.Ok() ? 0 : 1;
}

}  // namespace wr745n::fuzz
