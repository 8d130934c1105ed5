/*
 * Numbers requests with tickets that keep counting upwards, so a status can find its request after
 * older ones were dropped from the front.
 */
#include "request_log.h"

namespace wr745n::emulator {

uint64_t RequestLog::Add(RecordedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    if (limit_ > 0 && requests_.size() > limit_) {
        requests_.pop_front();
        ++first_ticket_;
    }
    // With a limit of 2, the third request drops ticket 0, first_ticket_ becomes 1, and the new
    // ticket is 1 + 2 - 1 = 2.
    return first_ticket_ + requests_.size() - 1;
}

void RequestLog::SetStatus(uint64_t ticket, int status) {
    std::lock_guard lock(mutex_);
    // The request may have been dropped or cleared while it was being answered; its status is then
    // discarded.
    if (ticket < first_ticket_ || ticket - first_ticket_ >= requests_.size()) return;
    requests_[ticket - first_ticket_].status = status;
}

void RequestLog::AddMalformed(std::string entry) {
    std::lock_guard lock(mutex_);
    malformed_.push_back(std::move(entry));
    if (limit_ > 0 && malformed_.size() > limit_) malformed_.pop_front();
}

std::vector<RecordedRequest> RequestLog::Requests() const {
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

std::vector<std::string> RequestLog::Malformed() const {
    std::lock_guard lock(mutex_);
    return {malformed_.begin(), malformed_.end()};
}

void RequestLog::Clear() {
    std::lock_guard lock(mutex_);
    // Moving past the cleared tickets keeps a late SetStatus() from reaching a newer request.
    first_ticket_ += requests_.size();
    requests_.clear();
    malformed_.clear();
}

}  // namespace wr745n::emulator
