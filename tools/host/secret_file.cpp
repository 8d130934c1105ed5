/*
 * Takes a secret from the first line of a file and turns each failure into a message in the
 * result. ReadSecretFile opens the file, inspects it through the open descriptor, has ReadHead
 * fetch its start and lets ReadBoundedLine take the first line from that. OthersMayRead makes the
 * same permission test from a path alone, without opening the file.
 */
#include "host/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "host/bounded_line.h"

namespace wr745n::host {

namespace {

// Closes the descriptor it was given when it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The first kMaxInputLine + 2 bytes at most, or up to the first line feed:
// all that the first line's rule looks at. False when reading fails.
bool ReadHead(int fd, std::string* head) {
    char buffer[512];
    while (head->size() < kMaxInputLine + 2) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // End of file is a success even without a line feed, so an empty file gives an empty head.
        if (got == 0) break;
        head->append(buffer, static_cast<size_t>(got));
        // Stopping here keeps a FIFO or terminal from blocking for input after the first line.
        if (head->find('\n') != std::string::npos) break;
    }
    return true;
}

}  // namespace

SecretFileRead ReadSecretFile(const std::string& path, const SecretFileRules& rules) {
    SecretFileRead read;
    const std::string secret(rules.secret);
    const std::string named = "the " + secret + " file " + path;
    // Without O_NONBLOCK a FIFO would block this open until a writer came.
    const OpenFile file(
        open(path.c_str(), O_RDONLY | O_CLOEXEC | (rules.regular_file_only ? O_NONBLOCK : 0)));
    if (file.fd() < 0) {
        read.error = "cannot read " + named + ": check its path and rights";
        return read;
    }
    struct stat status {};
    // fstat asks about the file already open, so a path replaced meanwhile cannot make the check
    // and the read concern different files.
    const bool regular = fstat(file.fd(), &status) == 0 && S_ISREG(status.st_mode);
    if (rules.regular_file_only && !regular) {
        read.error = named + " is no regular file (a FIFO, a device or a directory)";
        return read;
    }
    // Any group or other bit counts: 0640 & 0077 leaves 0040, so true, while 0600 leaves 0. It is
    // set before reading, so it holds even when the read then fails.
    read.others_may_read = regular && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    std::string head;
    if (!ReadHead(file.fd(), &head)) {
        read.error = "cannot read " + named + ": it is no file with a line of text";
        return read;
    }
    std::istringstream lines(head);
    switch (ReadBoundedLine(lines, &read.secret)) {
        case LineRead::Line:
        case LineRead::End:
            if (rules.refuse_empty && read.secret.empty()) {
                read.error = named + " is empty: its first line must hold the " + secret;
                break;
            }
            read.ok = true;
            return read;
        case LineRead::TooLong:
            read.error = "the first line of " + named + " is longer than " +
                         std::to_string(kMaxInputLine) + " bytes: the file must hold the " +
                         secret + " alone on its first line";
            break;
        case LineRead::Failed:
            read.error = "cannot read " + named + ": it is no file with a line of text";
            break;
    }
    // The cases that break out meet here, so a failed result carries no part of the line.
    read.secret.clear();
    return read;
}

bool OthersMayRead(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

std::string OthersMayReadWarning(const std::string& path) {
    return path + " may be read by other users (chmod 600 " + path + ")";
}

}  // namespace wr745n::host
