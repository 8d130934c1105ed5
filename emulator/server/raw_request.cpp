/*
 * Cuts a captured request head into lines, and its first line into method and target, decoding and
 * rejecting nothing, so that even a malformed request can be recorded as it came. Path() and
 * Query() return views into the target, valid only while the RawRequest lives unchanged.
 */
#include "raw_request.h"

namespace wr745n::emulator {

std::string_view RawRequest::Path() const {
    std::string_view target_view = target;
    return target_view.substr(0, target_view.find('?'));
}

bool RawRequest::HasQuery() const { return target.find('?') != std::string::npos; }

std::string_view RawRequest::Query() const {
    auto at = target.find('?');
    return at == std::string::npos ? std::string_view{} : std::string_view(target).substr(at + 1);
}

RawRequest ParseRawRequest(std::string_view head) {
    RawRequest request;
    bool first = true;
    while (!head.empty()) {
        auto end = head.find('\n');
        std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            request.request_line = std::string(line);
            auto method_end = line.find(' ');
            auto version_start = line.rfind(' ');
            request.method = std::string(line.substr(0, method_end));
            // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters
            // from 4. With one space both positions coincide and the target stays empty.
            if (method_end != std::string_view::npos && version_start > method_end) {
                request.target =
                    std::string(line.substr(method_end + 1, version_start - method_end - 1));
            }
            continue;
        }
        if (line.empty()) break;
        request.header_lines.emplace_back(line);
    }
    return request;
}

}  // namespace wr745n::emulator
