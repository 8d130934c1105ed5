// The floor a call is measured against: the same HTTP exchanges made with
// bare libcurl, one easy handle per connection, the same request lines and
// header lines, and nothing done with the answers.
#pragma once

#include <string>

#include "exchange_plan.h"

namespace wr745n::bench {

class CurlBaseline {
public:
    // `authorization` is the whole header line, e.g. "Authorization:Basic YWRtaW46YWRtaW4=".
    CurlBaseline(std::string origin, std::string authorization);

    // Runs every connection of the plan in order; false when a request
    // failed to complete.
    bool Run(const ExchangePlan& plan) const;

private:
    std::string origin_;  // "http://127.0.0.1:80"
    std::string authorization_;
};

}  // namespace wr745n::bench
