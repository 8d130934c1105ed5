// Lines of the files the operator names (secret files, the inventory), read
// with a limit: /dev/zero or a file without line ends must not make the tool
// grow without bound.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace wr745n::host {

inline constexpr size_t kMaxInputLine = 4096;  // bytes, without the line end

enum class LineRead {
    Line,     // `line` holds the next line (the last one may lack its LF)
    End,      // no more lines
    TooLong,  // more than kMaxInputLine bytes before the line end; reading stopped there
    Failed,   // the file cannot be read (a directory, an I/O error)
};

// The next line without its LF or CR LF. Reads at most kMaxInputLine + 2
// bytes, so a line too long is never held whole.
LineRead ReadBoundedLine(std::istream& in, std::string* line);

}  // namespace wr745n::host
