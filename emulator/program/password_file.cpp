/*
 * Reads a file into a buffer of fixed size until a line feed, the end of the file or a full
 * buffer, then cuts the first line out of what arrived. *password is written only on success and
 * *error only on a refusal.
 */
#include "password_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wr745n::emulator {
namespace {

// Owns the descriptor, so that each return closes it. Copying is deleted because two owners would
// close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ReadPasswordFile(const std::string& path, std::string* password, std::string* error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        *error = "cannot read password file " + path;
        return false;
    }
    // Room for the longest line accepted and its "\r\n": a fuller buffer
    // without a line feed holds a line that is too long.
    std::string text(kMaxPasswordBytes + 2, '\0');
    size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = "cannot read password file " + path;
            return false;
        }
        if (got == 0) break;
        // Only the new bytes are searched, as an earlier line feed would have ended the loop.
        const bool line_fed =
            std::memchr(text.data() + size, '\n', static_cast<size_t>(got)) != nullptr;
        size += static_cast<size_t>(got);
        if (line_fed) break;
    }
    // Taken before the resize, after which the two sizes are equal in any case.
    const bool buffer_full = size == text.size();
    text.resize(size);
    const size_t line_feed = text.find('\n');
    if (line_feed != std::string::npos) text.resize(line_feed);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // 4096 bytes and "\r\n" just fill the buffer and pass. 4096 bytes, "\r" and some other byte
    // fill it too, and would pass without the first test, since the "\r" has been dropped by now.
    if ((line_feed == std::string::npos && buffer_full) || text.size() > kMaxPasswordBytes) {
        *error = "the first line of password file " + path + " is longer than " +
                 std::to_string(kMaxPasswordBytes) + " bytes";
        return false;
    }
    *password = std::move(text);
    return true;
}

}  // namespace wr745n::emulator
