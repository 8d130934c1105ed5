// Files and directories that the operator names for secrets, per-router
// values and backups. They are held to the rule ssh holds its own files to:
// owned by the user or by root, and writable by neither the group nor
// others, so that no other user can change one or put another in its place.
// A file must be a regular one: a FIFO nobody writes to would hold the tool
// for ever, and a device is no file of settings.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace wr745n::ctl {

// Throws UsageError, saying what is wrong and how to mend it, unless `path`
// (its symbolic links followed) is a regular file that the rule allows, in
// a directory that it allows too (the directory of the link and that of the
// file it leads to). `what` names the file in messages: "the password
// file". A path that cannot be looked at passes: the reader that opens it
// next says why it cannot. `topic` is the UsageError's help topic.
void CheckOperatorFile(const std::string& path, const std::string& what,
                       const std::string& topic = {});

// Throws UsageError unless `path` is a directory that the rule allows.
void CheckOperatorDirectory(const std::string& path, const std::string& what,
                            const std::string& topic = {});

// What is wrong with a file or directory of `status` under the rule, for
// `user` (the effective user), with the command that mends it; empty when
// nothing is. `named` opens the message ("the backup directory /srv/b").
std::string OwnershipProblem(const struct stat& status, const std::string& named,
                             const std::string& path, bool directory, uid_t user = geteuid());

// "a FIFO", "a character device", "a directory", ... for messages.
std::string FileKind(mode_t mode);

}  // namespace wr745n::ctl
