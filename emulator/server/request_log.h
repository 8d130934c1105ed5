// The requests every router received, in arrival order, and the form
// requests that were refused. Bounded, so long benchmark runs stay small.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

class RequestLog {
public:
    explicit RequestLog(size_t limit) : limit_(limit) {}

    // Records a request on arrival; its status is filled in once answered.
    uint64_t Add(RecordedRequest request);
    void SetStatus(uint64_t ticket, int status);
    void AddMalformed(std::string entry);

    std::vector<RecordedRequest> Requests() const;
    std::vector<std::string> Malformed() const;
    void Clear();

private:
    const size_t limit_;
    mutable std::mutex mutex_;
    std::deque<RecordedRequest> requests_;
    uint64_t first_ticket_ = 0;  // ticket of requests_.front()
    std::deque<std::string> malformed_;
};

}  // namespace wr745n::emulator
