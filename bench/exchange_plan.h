// The HTTP exchanges one call of an export made, as the emulator recorded
// them: requests grouped by the TCP connection that carried them.
#pragma once

#include <string>
#include <vector>

namespace wr745n::bench {

struct PlannedRequest {
    std::string target;  // exactly as sent, e.g. "/userRpm/StatusRpm.htm"
    // A command's answer is given up after its status line, as the module
    // does; a page is read to its end.
    bool command = false;
};

struct ExchangePlan {
    std::vector<std::vector<PlannedRequest>> connections;

    size_t Requests() const {
        size_t count = 0;
        for (const auto& connection : connections) count += connection.size();
        return count;
    }
};

}  // namespace wr745n::bench
