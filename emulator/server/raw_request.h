// The request line and header lines exactly as a client sent them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wr745n::emulator {

struct RawRequest {
    std::string request_line;  // without its line end
    std::string method;
    std::string target;  // as received, percent escapes untouched
    std::vector<std::string> header_lines;

    std::string_view Path() const;  // target up to '?'
    bool HasQuery() const;
    std::string_view Query() const;  // after '?'
};

// Splits the bytes of one request head (lines ended by LF or CR LF).
RawRequest ParseRawRequest(std::string_view head);

}  // namespace wr745n::emulator
