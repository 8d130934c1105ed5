// The administrator password, read from the first line of a file.
#pragma once

#include <cstddef>
#include <string>

namespace wr745n::emulator {

// The longest password line accepted, without its line end.
inline constexpr size_t kMaxPasswordBytes = 4096;

// Reads the first line of `path` (without "\n" or "\r\n") into *password.
// Reads no more than that line's worth of bytes, so that a device without
// line ends such as /dev/zero is refused at once. A refusal names the file,
// never what it holds.
bool ReadPasswordFile(const std::string& path, std::string* password, std::string* error);

}  // namespace wr745n::emulator
