/*
 * Checks the files and directories an operator names before they are used, and throws a UsageError
 * that says how to mend what is wrong. OwnershipProblem holds the rule and only returns a text;
 * the Check functions look the path up, apply the rule and throw. For a file the rule is applied
 * up to three times: to the file, to the directory in the path as written, and to the directory
 * the file really lies in when links lead elsewhere.
 */
#include "input/operator_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/usage_error.h"

namespace wr745n::ctl {

namespace {

namespace fs = std::filesystem;

// The directory that holds `path` as written: "." for a bare name.
std::string DirectoryOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void CheckHoldingDirectory(const std::string& directory, const std::string& named,
                           const std::string& topic) {
    struct stat status {};
    if (stat(directory.c_str(), &status) != 0) return;
    const std::string problem =
        OwnershipProblem(status, "the directory " + directory + " of " + named, directory, true);
    if (!problem.empty()) throw UsageError(problem, topic);
}

}  // namespace

std::string FileKind(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "no regular file";
}

std::string OwnershipProblem(const struct stat& status, const std::string& named,
                             const std::string& path, bool directory, uid_t user) {
    const uid_t me = user;
    const std::string own_one =
        directory ? "use a directory of your own (mkdir -m 700 DIR)"
                  : "use a copy of your own (cp " + path + " FILE && chmod 600 FILE)";
    // Root is accepted as owner because it could change the file in any case. This comes before
    // the mode test, since a chmod would not help with somebody else's file.
    if (status.st_uid != me && status.st_uid != 0) {
        return named + " belongs to another user (uid " + std::to_string(status.st_uid) +
               "), who could " + (directory ? "put other files in it: " : "change it: ") + own_one;
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // Four octal digits and the terminator fit: the mask drops the file type, so a regular
        // file with mode 0100664 is shown as 0664.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        // Only its owner may take the rights away; a shared directory of
        // root's, such as /tmp, is meant to stay as it is.
        return named + " may be changed by other users (mode " + mode +
               (directory ? "), who could put other files in it: " : "): ") +
               (status.st_uid == me ? "chmod go-w " + path : own_one);
    }
    return {};
}

void CheckOperatorFile(const std::string& path, const std::string& what, const std::string& topic) {
    const std::string named = what + " " + path;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return;
    if (!S_ISREG(status.st_mode)) {
        throw UsageError(named + " is " + FileKind(status.st_mode) +
                             ", not a regular file: give the path of a regular file",
                         topic);
    }
    const std::string problem = OwnershipProblem(status, named, path, false);
    if (!problem.empty()) throw UsageError(problem, topic);
    // Whoever may replace the file, or the link to it, in its directory
    // could hand the tool a file of their own.
    const std::string directory = DirectoryOf(path);
    CheckHoldingDirectory(directory, named, topic);
    std::error_code error;
    // Follows all links: if conf/pw links to /srv/keys/pw, conf was checked above and /srv/keys is
    // checked below.
    const fs::path real = fs::canonical(path, error);
    if (error) return;
    const std::string real_directory = real.parent_path().string();
    // Compares the directories themselves, not their spelling, so "." and its absolute path count
    // as one and are not checked twice.
    if (fs::equivalent(real_directory, directory, error) || error) return;
    CheckHoldingDirectory(real_directory, named, topic);
}

void CheckOperatorDirectory(const std::string& path, const std::string& what,
                            const std::string& topic) {
    const std::string named = what + " " + path;
    struct stat status {};
    // Unlike a file that cannot be looked at, which CheckOperatorFile lets pass, a missing
    // directory is refused here, with the command that makes it.
    if (stat(path.c_str(), &status) != 0) {
        throw UsageError("cannot find " + named +
                         ": make it, readable by you alone (mkdir -m 700 " + path + ")");
    }
    if (!S_ISDIR(status.st_mode))
        throw UsageError(named + " is " + FileKind(status.st_mode) + ", not a directory");
    const std::string problem = OwnershipProblem(status, named, path, true);
    if (!problem.empty()) throw UsageError(problem, topic);
}

}  // namespace wr745n::ctl
