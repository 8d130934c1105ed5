// The fleet's progress bar on standard error, redrawn in place.
#pragma once

#include <chrono>
#include <cstddef>

namespace wr745n::ctl {

class ProgressBar {
public:
    ProgressBar(size_t total, bool enabled);
    void Count(bool failed);  // one more router done
    void Draw(bool force = false);
    void Finish();  // final state, then a line end

private:
    size_t total_;
    bool enabled_;
    size_t done_ = 0;
    size_t failed_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_draw_;
};

}  // namespace wr745n::ctl
