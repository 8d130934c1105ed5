#include "backup/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wr745n::ctl {

std::string WritePrivateFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target(path);
    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (parent / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp makes the file with mode 0600 whatever the umask.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return std::string("cannot create a file in ") + parent.string() + ": " +
               std::generic_category().message(errno);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const int saved = errno;
    const bool complete = written == text.size() && fsync(fd) == 0;
    close(fd);
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = complete ? errno : saved;
        unlink(temporary.c_str());
        return "cannot write " + path + ": " + std::generic_category().message(error);
    }
    return {};
}

}  // namespace wr745n::ctl
