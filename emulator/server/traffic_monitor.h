// Counts what reaches the emulator, for tests that wait on it instead of on
// the clock: requests that arrived, requests being answered at one moment
// (and the most there were), connections still open on the emulator's side.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace wr745n::emulator {

class TrafficMonitor {
public:
    void RequestArrived();
    void RequestAnswered();
    void ConnectionOpened();
    void ConnectionClosed();
    // Arrivals from zero again; the peak from what is being answered now.
    void Reset();

    size_t Arrived() const;
    size_t PeakInFlight() const;
    // False when `bound` ran out first.
    bool WaitForArrivals(size_t count, std::chrono::milliseconds bound) const;
    bool WaitUntilNoConnection(std::chrono::milliseconds bound) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    size_t arrived_ = 0;
    size_t in_flight_ = 0;
    size_t peak_in_flight_ = 0;
    size_t open_connections_ = 0;
};

}  // namespace wr745n::emulator
