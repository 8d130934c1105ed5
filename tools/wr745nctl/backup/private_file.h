// Files that hold secrets, written readable by their owner alone, through a
// temporary file beside the target that is renamed into place. A stop
// removes every temporary file still being written.
#pragma once

#include <string>

namespace wr745n::ctl {

// What stands in the way of writing `path`, or empty: its directory is
// missing or others may change it (operator_file.h), something other than a
// regular file stands at the path (a device, a FIFO, a symbolic link: the
// rename would put a file of secrets in its place), or its name is longer
// than the directory takes. Asked before the router is contacted.
std::string PrivateFileProblem(const std::string& path);

struct PrivateFileWrite {
    std::string error;     // what went wrong; empty once the file is in place
    bool stopped = false;  // a stop or a caller's SettlePrivateFile() came first
};

// Writes `text` to `path` readable by its owner only. After
// StopPrivateFileWrites() it writes nothing.
PrivateFileWrite WritePrivateFile(const std::string& path, const std::string& text);

// From any thread, on a stop: removes every temporary file being written
// and lets no write begin or end after it. A file already renamed into
// place stays.
void StopPrivateFileWrites();

// For a caller done waiting for the write of `path` (it finished, was
// given up or was stopped): true when the file is in place, false when it
// is not and never will be, its temporary file removed.
bool SettlePrivateFile(const std::string& path);

}  // namespace wr745n::ctl
