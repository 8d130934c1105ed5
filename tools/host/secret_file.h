// Secret files (an administrator's password, a new key): the secret is the
// first line, of at most kMaxInputLine bytes, so that an editor's final line
// feed or a note on a later line never becomes part of it. Every host
// program reads them here, with the same limit and the same messages.
#pragma once

#include <string>
#include <string_view>

namespace wr745n::host {

struct SecretFileRead {
    bool ok = false;
    std::string secret;            // the first line without its LF or CR LF
    std::string error;             // when not ok: one line that names the file, never its content
    bool others_may_read = false;  // a regular file with rights for its group or others
};

// What a program asks of its secret files beyond the first line's limit.
struct SecretFileRules {
    std::string_view secret = "secret";  // what messages call it: "the secret file ..."
    // Anything else (a FIFO, a device, a directory) is refused before it is
    // read from, so that a FIFO nobody writes to cannot hold the program.
    bool regular_file_only = false;
    bool refuse_empty = false;  // an empty first line is refused
};

SecretFileRead ReadSecretFile(const std::string& path, const SecretFileRules& rules = {});

// True for a regular file with rights for its group or others.
bool OthersMayRead(const std::string& path);

// The warning for a file that others may read, without the program's name.
std::string OthersMayReadWarning(const std::string& path);

}  // namespace wr745n::host
