#include "host/secret_file.h"

#include <sys/stat.h>

#include <fstream>

#include "host/bounded_line.h"

namespace wr745n::host {

SecretFileRead ReadSecretFile(const std::string& path) {
    SecretFileRead read;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        read.error = "cannot read the secret file " + path + ": check its path and rights";
        return read;
    }
    struct stat status {};
    read.others_may_read = stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                           (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
    switch (ReadBoundedLine(file, &read.secret)) {
        case LineRead::Line:
        case LineRead::End:
            read.ok = true;
            return read;
        case LineRead::TooLong:
            read.error = "the first line of the secret file " + path + " is longer than " +
                         std::to_string(kMaxInputLine) +
                         " bytes: the file must hold the secret alone on its first line";
            break;
        case LineRead::Failed:
            read.error =
                "cannot read the secret file " + path + ": it is no file with a line of text";
            break;
    }
    read.secret.clear();
    return read;
}

std::string OthersMayReadWarning(const std::string& path) {
    return path + " may be read by other users (chmod 600 " + path + ")";
}

}  // namespace wr745n::host
