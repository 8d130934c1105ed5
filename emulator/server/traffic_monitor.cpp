/*
 * Keeps its counters under one mutex and serves both waits from one condition variable. The waits
 * look at arrivals and open connections, so only an arrival and a closed connection notify; the
 * other changes cannot end a wait.
 */
#include "traffic_monitor.h"

#include <algorithm>

namespace wr745n::emulator {

void TrafficMonitor::RequestArrived() {
    {
        std::lock_guard lock(mutex_);
        ++arrived_;
        // The new request counts towards the peak itself: with 2 in flight and a peak of 2, both
        // become 3.
        peak_in_flight_ = std::max(peak_in_flight_, ++in_flight_);
    }
    changed_.notify_all();
}

void TrafficMonitor::RequestAnswered() {
    std::lock_guard lock(mutex_);
    --in_flight_;
}

void TrafficMonitor::ConnectionOpened() {
    std::lock_guard lock(mutex_);
    ++open_connections_;
}

void TrafficMonitor::ConnectionClosed() {
    {
        std::lock_guard lock(mutex_);
        --open_connections_;
    }
    changed_.notify_all();
}

void TrafficMonitor::Reset() {
    std::lock_guard lock(mutex_);
    arrived_ = 0;
    // Requests still being answered stay counted, so the peak never starts below what is in
    // flight.
    peak_in_flight_ = in_flight_;
}

size_t TrafficMonitor::Arrived() const {
    std::lock_guard lock(mutex_);
    return arrived_;
}

size_t TrafficMonitor::PeakInFlight() const {
    std::lock_guard lock(mutex_);
    return peak_in_flight_;
}

bool TrafficMonitor::WaitForArrivals(size_t count, std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return arrived_ >= count; });
}

bool TrafficMonitor::WaitUntilNoConnection(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return open_connections_ == 0; });
}

}  // namespace wr745n::emulator
