/*
 * Writes a secret text to a temporary file beside the target, syncs it and renames it into place.
 * The writing thread, a stop and a caller that gives up share one record under a mutex, and
 * whichever removes the temporary file's entry first decides whether the rename happens. The lock
 * is held while the file is created and while it is renamed, but not during the write and the
 * sync, so a stop need not wait for the data to reach the disk.
 */
#include "backup/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "input/operator_file.h"

namespace wr745n::ctl {

namespace {

// The writes of this process.
struct Writes {
    std::mutex mutex;
    bool stopped = false;
    // An entry is the writer's leave to rename: once it is gone, the write ends as stopped.
    std::map<std::string, std::string> temporary;  // being written, to their targets
    std::set<std::string> in_place;                // renamed into place, not yet settled
    // Paths are not taken out again, so a path given up stays barred for the life of the process.
    std::set<std::string> given_up;                // never to be renamed into place
};

Writes& AllWrites() {
    static Writes writes;
    return writes;
}

// Short whatever the target's name, so that any name the directory takes
// can be written.
constexpr const char* kTemporaryName = ".wr745nctl-XXXXXX";

// A bare name such as "router.json" has no parent path and gives ".", so the temporary file still
// lands on the target's file system, as the rename needs.
std::string DirectoryOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

std::string SystemError(int error) { return std::generic_category().message(error); }

// What stands at `path` when it is not a regular file, or empty.
std::string NotRegular(const std::string& path) {
    // lstat does not follow a symbolic link, so a link is reported even when it points to a
    // regular file. A failed lstat, as where nothing stands yet, counts as no problem.
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    return path + " is " + FileKind(status.st_mode) +
           ", not a regular file: the backup would put a file of secrets in its place; "
           "give the path of a regular file, or of none yet";
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text: if it takes 4096 of 10000 bytes, the next turn
        // offers the remaining 5904 from offset 4096.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string PrivateFileProblem(const std::string& path) {
    const std::filesystem::path target(path);
    const std::string directory = DirectoryOf(target);
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return "cannot write " + path + ": " + directory + " is no directory";
    }
    std::string problem =
        OwnershipProblem(status, "the directory " + directory + " of " + path, directory, true);
    if (!problem.empty()) return problem;
    problem = NotRegular(path);
    if (!problem.empty()) return problem;
    const std::string name = target.filename().string();
    const long most = pathconf(directory.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no fixed limit or it fails; the length is then not checked.
    if (most > 0 && name.size() > static_cast<size_t>(most)) {
        return "cannot write " + path + ": its name has " + std::to_string(name.size()) +
               " bytes, more than the " + std::to_string(most) + " a name may have in " + directory;
    }
    return {};
}

PrivateFileWrite WritePrivateFile(const std::string& path, const std::string& text) {
    const std::string directory = DirectoryOf(path);
    const auto stopped = [&path] {
        return PrivateFileWrite{"stopped before " + path + " was written", true};
    };
    Writes& writes = AllWrites();
    std::string temporary = (std::filesystem::path(directory) / kTemporaryName).string();
    int fd = -1;
    {
        const std::lock_guard lock(writes.mutex);
        if (writes.stopped || writes.given_up.contains(path)) return stopped();
        // mkstemp makes the file with mode 0600 whatever the umask; it is
        // known before the lock is let go, so a stop finds it.
        fd = mkstemp(temporary.data());
        if (fd < 0) return {"cannot create a file in " + directory + ": " + SystemError(errno)};
        writes.temporary.emplace(temporary, path);
    }
    // Cleared because a write that returns 0 fails without setting errno; a code still 0 becomes
    // EIO below.
    errno = 0;
    const bool written = WriteAll(fd, text);
    int error = errno;
    // Synced before the rename, so that the target's name is not given to data that has yet to
    // reach the disk.
    const bool complete = written && fsync(fd) == 0;
    if (written && !complete) error = errno;
    if (!complete && error == 0) error = EIO;
    close(fd);

    // Held until the return, so that a stop or SettlePrivateFile comes either before the entry is
    // taken out or after the outcome is settled.
    const std::lock_guard lock(writes.mutex);
    // A stop in the meantime, or a caller that gave the write up, removed it.
    if (writes.temporary.erase(temporary) == 0) return stopped();
    std::string problem;
    if (!complete) {
        problem = "cannot write " + path + ": " + SystemError(error);
    } else if (problem = NotRegular(path); problem.empty()) {
        if (std::rename(temporary.c_str(), path.c_str()) == 0) {
            writes.in_place.insert(path);
            return {};
        }
        problem = "cannot write " + path + ": " + SystemError(errno);
    }
    // The entry is already out of the record, so no stop would find this file any more; it has to
    // be removed here.
    unlink(temporary.c_str());
    return {problem};
}

void StopPrivateFileWrites() {
    Writes& writes = AllWrites();
    const std::lock_guard lock(writes.mutex);
    writes.stopped = true;
    for (const auto& [temporary, target] : writes.temporary) unlink(temporary.c_str());
    writes.temporary.clear();
}

bool SettlePrivateFile(const std::string& path) {
    Writes& writes = AllWrites();
    const std::lock_guard lock(writes.mutex);
    // Taking the path out makes true a one-time answer: a second call with no new write between
    // returns false and bars the path.
    if (writes.in_place.erase(path) > 0) return true;
    writes.given_up.insert(path);
    for (auto write = writes.temporary.begin(); write != writes.temporary.end();) {
        if (write->second != path) {
            ++write;
            continue;
        }
        unlink(write->first.c_str());
        write = writes.temporary.erase(write);
    }
    return false;
}

}  // namespace wr745n::ctl
