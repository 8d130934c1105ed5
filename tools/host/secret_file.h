// Secret files (an administrator's password, a new key): the secret is the
// first line, of at most kMaxInputLine bytes, so that an editor's final line
// feed or a note on a later line never becomes part of it. Every host
// program reads them here, with the same limit and the same messages.
#pragma once

#include <string>

namespace wr745n::host {

struct SecretFileRead {
    bool ok = false;
    std::string secret;            // the first line without its LF or CR LF
    std::string error;             // when not ok: one line that names the file, never its content
    bool others_may_read = false;  // a regular file with rights for its group or others
};

SecretFileRead ReadSecretFile(const std::string& path);

// The warning for a file that others may read, without the program's name.
std::string OthersMayReadWarning(const std::string& path);

}  // namespace wr745n::host
